// The inactivity countdown and the tiered interstitial it asks for.
#include <gtest/gtest.h>

#include "engine/input/input_module.h"
#include "engine/platform/platform.h"
#include "game/ads/inactivity_countdown.h"
#include "game/ads/three_tier_manager.h"
#include "tests/game/ads/ads_fixture.h"

namespace {

class InactivityTest : public ads_test::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        adObject = engine.world().CreateObject("AdObject");
        tiers = adObject->AddComponent<ThreeTierManager>();
        countdown = adObject->AddComponent<InactivityCountdown>();
        step(1.0);  // the mobile-ads SDK is up and tier 1 is held
    }

    // As after a full-screen ad of the ad controller closed.
    void firstAdClosed() { countdown->RestartAfterFullscreenAd(); }
    // A finger goes down for one frame (and up in the next).
    void press() {
        engine::InputModule::of(engine)->QueuePointer(engine::PointerKind::Down, 100.0f, 100.0f);
        engine.StepFrames(1);
    }
    void release() { engine::InputModule::of(engine)->QueuePointer(engine::PointerKind::Up, 100.0f, 100.0f); }

    ThreeTierManager* tiers = nullptr;
    InactivityCountdown* countdown = nullptr;
};

TEST_F(InactivityTest, CountsFrom19To0ThenShowsTheSleepScreenThenAsksForTheTieredAd) {
    ASSERT_TRUE(tiers->isIntersitialAdAvailable());
    firstAdClosed();
    step(0.05);
    EXPECT_EQ(countdown->CountdownLabel(), "ADS IN 19");
    step(19.0);
    EXPECT_EQ(countdown->CountdownLabel(), "ADS IN 0");
    EXPECT_FALSE(countdown->SleepScreenShown());
    step(1.0);
    EXPECT_TRUE(countdown->SleepScreenShown());
    EXPECT_FALSE(sdk().showing().has_value());
    step(0.1);
    EXPECT_EQ(countdown->CountdownLabel(), "ADS IN 2");
    step(3.0);
    // The sleep phase ran out: the tiered interstitial is on screen and the countdown waits.
    ASSERT_TRUE(sdk().showing().has_value());
    EXPECT_EQ(sdk().showing()->format, sdk::AdFormat::TieredInterstitial);
    EXPECT_FALSE(countdown->CanCheckInActivty);
    EXPECT_TRUE(countdown->checkForLoad);
    EXPECT_EQ(sdk::ServiceHub::Of(engine).analytics().recent().back().name, "ad_admob_interstitial_tier_1");
    // Closing it lets the countdown run again, from the pause it had.
    sdk().finishShowing(true);
    step(0.1);
    EXPECT_TRUE(countdown->CanCheckInActivty);
    EXPECT_EQ(countdown->CountdownLabel(), "ADS IN 19");
}

TEST_F(InactivityTest, ATouchRestartsTheCountdownFromFiveAndHidesTheSleepScreen) {
    firstAdClosed();
    step(20.5);
    ASSERT_TRUE(countdown->SleepScreenShown());
    press();
    EXPECT_FALSE(countdown->SleepScreenShown());
    EXPECT_EQ(countdown->CountdownLabel(), "");
    release();
    step(0.05);
    EXPECT_EQ(countdown->CountdownLabel(), "ADS IN 4");
}

TEST_F(InactivityTest, NothingCountsOfflineWithAdsRemovedOrBeforeTheFirstFullscreenAd) {
    step(30.0);
    EXPECT_EQ(countdown->CountdownLabel(), "") << "before the first full-screen ad closed";
    firstAdClosed();
    engine.platform().SetReachability(engine::NetworkReachability::NotReachable);
    step(30.0);
    EXPECT_EQ(countdown->CountdownLabel(), "");
    EXPECT_FALSE(sdk().showing().has_value());
    engine.platform().SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    AdConstants::disableAds();
    step(30.0);
    EXPECT_EQ(countdown->CountdownLabel(), "");
    EXPECT_FALSE(sdk().showing().has_value());
}

TEST_F(InactivityTest, FailedLoadsWalkTheTiersThenStopAndOpenTheInSceneAdPanelWhenAsked) {
    engine::GameObject* panel = engine.world().CreateObject("InSceneAd");
    panel->SetActive(false);
    countdown->GadsmeUI = panel;
    sdk::MediationProfile p = ads_test::steadyProfile();
    p.format(sdk::AdFormat::TieredInterstitial).forcedFailure = sdk::AdErrorCode::NoFill;
    sdk().setProfile(p);
    countdown->checkForLoad = true;
    sdk().clearCalls();
    // The held tier-1 ad is given up for a new load, which fails on every tier.
    tiers->LoadInterstitialAd(false);
    step(3.0);
    std::vector<std::string> loaded;
    for (const sdk::SdkCall& call : sdk().calls())
        if (call.name == "loadTieredInterstitial") loaded.push_back(call.args[0]);
    EXPECT_EQ(loaded, (std::vector<std::string>{"test-tier1", "test-tier2", "test-tier3"}));
    EXPECT_EQ(tiers->interstitialTierIndex, 3);
    EXPECT_EQ(tiers->failedAttemptsToLoadInterstitial, 3);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(countdown->CanCheckInActivty);
    // The count is reset a minute later, but nothing loads until something asks.
    step(61.0);
    EXPECT_EQ(tiers->failedAttemptsToLoadInterstitial, 0);
    EXPECT_EQ(sdkCallCount("loadTieredInterstitial"), 3);
    countdown->close();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(countdown->CanCheckInActivty);
    EXPECT_FALSE(countdown->checkForLoad);
}

TEST_F(InactivityTest, OnlyTheInterstitialIsServedAndNotAfterAdsWereRemoved) {
    markLogs();
    tiers->showAd(ThreeTierManager::REWARDED);
    EXPECT_EQ(logCount("Ad not enable"), 1);
    AdConstants::disableAds();
    tiers->showAd(ThreeTierManager::INTERSTITIAL);
    EXPECT_EQ(logCount("USER has remove ads INTERSTITIAL cannnot be shown"), 1);
    EXPECT_FALSE(sdk().showing().has_value());
}

}  // namespace
