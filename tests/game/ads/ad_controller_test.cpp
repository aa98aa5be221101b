/*
 * Drives an ad controller against a mediation SDK whose fills, latencies and failures are set by a
 * profile. A typical test gets a controller from the fixture, asks it for an ad, advances engine
 * time with step() and ends the ad with finishShowing(). It then compares the SDK's recorded
 * calls, the log lines, the static hooks and the flags in AdConstants. Order matters: preferences,
 * unit ids and profiles that should affect start-up are set before the controller starts, and
 * hooks count only from the moment a test subscribes.
 */
#include "game/ads/ad_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "game/ads/inactivity_countdown.h"
#include "game/ads/inapp_review_manager.h"
#include "game/analytics/device_settings_manager.h"
#include "game/analytics/tovel_analysis_manager.h"
#include "tests/game/ads/ads_fixture.h"

namespace {

using ads_test::AdsFixture;
using ::testing::ElementsAre;

// Counts the calls of the rewarded hooks the way a subscriber would see them.
struct HookCounter {
    int gave = 0, cancelled = 0, noVideo = 0, toast = 0;
    // Kept in order of arrival, so a check for false then true also proves that the sound went off
    // before it came back on.
    std::vector<bool> sound;

    // The lambdas keep the address of this object, so it must stay in place for as long as a hook
    // can fire. Calling this twice would count each event twice.
    void subscribe() {
        AdController::gaveRewardMethod.add([this] { ++gave; });
        AdController::cancelRewardedAdMethod.add([this] { ++cancelled; });
        AdController::noRewardedVideoMethod.add([this] { ++noVideo; });
        AdController::noRewardedVideoMethod_Toast.add([this] { ++toast; });
        AdController::updateGameSoundMethod.add([this](bool on) { sound.push_back(on); });
    }
};

class AdControllerTest : public AdsFixture {
protected:
    // Started, and past the pause that follows the rewarded initialisation.
    AdController& readyController() {
        AdController& c = startedController();
        // Without this wait a rewarded request could still fall inside the pause and take the
        // not-ready path instead of showing a video.
        step(1.5);
        return c;
    }

    // Counts nothing until a test calls subscribe(), which lets a test leave out events from its
    // own preparation, such as a first video that was closed early.
    HookCounter hooks;
};

// --- creation and start ---------------------------------------------------------------------------

TEST_F(AdControllerTest, CreationPassesTheStoredConsentAndCountsOneSessionPerController) {
    struct Case {
        const char* name;
        int storedConsent;  // -1: never answered
        bool expected;
    };
    const Case cases[] = {{"never answered", -1, false}, {"declined", 0, false}, {"agreed", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine and with it its own preferences, so the session count
        // starts from nothing and must read 1 in all three cases.
        engine::Engine run;
        // For -1 the key stays absent, so the case covers the controller's own default and not a
        // stored -1.
        if (c.storedConsent >= 0) run.prefs().SetInt(AdConstants::kUserConsentKey, c.storedConsent);
        run.world().CreateObject("AdObject")->AddComponent<AdController>();
        sdk::MediationSdk& s = AdSdkModule::Sdk(run);
        // A player who never answered must still reach the SDK as a definite "no": an empty
        // optional is not the same as false, and the next line dereferences it.
        ASSERT_TRUE(s.hasUserConsent().has_value());
        EXPECT_EQ(*s.hasUserConsent(), c.expected);
        EXPECT_EQ(s.doNotSell(), std::optional<bool>(false));
        // The fallback of -1 tells a key that was never written from a stored count of 0.
        EXPECT_EQ(run.prefs().GetInt("GameSession", -1), 1);
    }
}

TEST_F(AdControllerTest, ASecondControllerDestroysItsOwnObjectAndTheFirstStays) {
    AdController& first = createController();
    engine::GameObject* second = engine.world().CreateObject("AdObject2");
    second->AddComponent<AdController>();
    // Looking only after a step makes the check hold whether the object goes at once or at the end
    // of a frame.
    step(0.1);
    EXPECT_EQ(AdController::instance.get(), &first);
    // Looked up by name, because the pointer in second may no longer lead to a live object here.
    EXPECT_EQ(engine.world().Find("AdObject2"), nullptr);
    EXPECT_NE(engine.world().Find("AdObject"), nullptr);
}

TEST_F(AdControllerTest, StartAppliesDeviceSettingsAddsReviewAndInitialisesRewardedFirst) {
    AdController& c = createController();
    // Added between creation and start, so that the component is on the object when
    // StartAdController() applies it.
    auto* settings = adObject->AddComponent<DeviceSettingsManager>();
    c.StartAdController();
    EXPECT_EQ(settings->timesApplied, 1);
    EXPECT_TRUE(c.iapInstance);
    EXPECT_EQ(c.iapInstance.get(), adObject->GetComponent<InappReviewManager>());
    // Initialisation finishes in a later frame, so code that runs straight after the start cannot
    // count on a ready SDK.
    EXPECT_FALSE(c.isSdkInitialized);

    step(1.0);
    EXPECT_TRUE(c.isSdkInitialized);
    // Compares the order in which these calls first appear: the rewarded load has to come right
    // after initialisation and before the other three formats.
    EXPECT_THAT(firstCallsAmong({"initialize", "loadRewardedAd", "createBanner", "createMRec", "loadInterstitial"}),
                ElementsAre("initialize", "loadRewardedAd", "createBanner", "createMRec", "loadInterstitial"));

    c.StartAdController();  // once per run
    EXPECT_EQ(sdkCallCount("initialize"), 1);
    EXPECT_EQ(settings->timesApplied, 1);
}

TEST_F(AdControllerTest, WithAdsRemovedOnlyRewardedVideosStartAndStillShow) {
    // Written before the controller exists, because the choice of formats to start is made during
    // start-up; 0 stands for ads removed.
    engine.prefs().SetInt(AdConstants::kAdsKey, 0);
    AdController& c = readyController();
    EXPECT_EQ(sdkCallCount("createBanner"), 0);
    EXPECT_EQ(sdkCallCount("createMRec"), 0);
    EXPECT_EQ(sdkCallCount("loadInterstitial"), 0);

    c.ShowAd(AdController::INTERSTITIAL);
    c.ShowAd(AdController::STATIC);
    EXPECT_EQ(sdkCallCount("showInterstitial"), 0);
    c.ShowAd(AdController::REWARDED);
    EXPECT_EQ(sdkCallCount("showRewardedAd"), 1);
    // The optional holds the ad on screen, so this must stop the test before the next line
    // dereferences it.
    ASSERT_TRUE(sdk().showing().has_value());
    EXPECT_EQ(sdk().showing()->format, sdk::AdFormat::Rewarded);
}

TEST_F(AdControllerTest, EmptyUnitIdSwitchesItsFormatOff) {
    // Cleared before start-up, when the interstitial would be loaded. The banner count below shows
    // that the other formats carry on.
    AdsIds::InterstitialAdUnitId.clear();
    AdController& c = readyController();
    EXPECT_FALSE(c.IsInterstitialReadyToLoad());
    EXPECT_EQ(sdkCallCount("loadInterstitial"), 0);
    EXPECT_EQ(sdkCallCount("createBanner"), 1);
}

TEST_F(AdControllerTest, ShowAdIgnoresTheTypesItDoesNotServe) {
    AdController& c = readyController();
    // Drops the calls made during start-up, so that a call found after the loop can only come from
    // the loop or the short step behind it.
    sdk().clearCalls();
    for (AdController::AdType type : {AdController::NO_AD, AdController::OPEN_AD, AdController::OPEN_AD_MAX,
                                      AdController::INTERSTITIAL_LIMITED, AdController::AudioMob}) {
        SCOPED_TRACE(static_cast<int>(type));
        c.ShowAd(type);
        c.LoadAd(type);
    }
    step(0.1);
    EXPECT_TRUE(sdk().calls().empty());
    EXPECT_FALSE(sdk().showing().has_value());
}

// --- rewarded videos ----------------------------------------------------------------------------

TEST_F(AdControllerTest, RewardedWatchedToTheEndGivesExactlyOneReward) {
    AdController& c = readyController();
    hooks.subscribe();
    markLogs();
    c.ShowAd(AdController::REWARDED);
    // Both this flag and the stopped countdown are checked before a step, so ShowAd() must set
    // them itself and not wait for the SDK's display event.
    EXPECT_TRUE(c.DisplayingRewarded);
    EXPECT_FALSE(engine.world().FindObjectOfType<InactivityCountdown>()->CanCheckInActivty);
    // Gives the display events time to arrive, so that the video is on screen before it is
    // finished.
    step(0.2);
    ASSERT_TRUE(sdk().finishShowing(true));
    step(0.2);

    EXPECT_EQ(hooks.gave, 1);
    EXPECT_EQ(hooks.cancelled, 0);
    EXPECT_EQ(hooks.noVideo, 0);
    EXPECT_THAT(hooks.sound, ElementsAre(false, true));
    // The SDK's reward event and the controller's own hand-over are logged separately. Each must
    // appear once, or the player would be paid twice or not at all for one video.
    EXPECT_EQ(logCount("-------- Rewarded ad received reward --------"), 1);
    EXPECT_EQ(logCount("-------- Gave Reward --------"), 1);
    EXPECT_EQ(logCount("-------- Reward Skipped --------"), 0);
    EXPECT_FALSE(c.DisplayingRewarded);
    // This flag stays set after the video has closed, while resumeFromAds is cleared; the two must
    // not be treated as one.
    EXPECT_TRUE(AdConstants::IsAdWasShowing);
    EXPECT_FALSE(AdConstants::resumeFromAds);

    // The next video is loaded at once; the countdown restarts from the longer pause.
    EXPECT_EQ(sdkCallCount("loadRewardedAd"), 2);
    InactivityCountdown& countdown = InactivityCountdown::Instance();
    EXPECT_TRUE(countdown.CanCheckInActivty);
    EXPECT_FLOAT_EQ(countdown.inactivityTime, 20.0f);
    // It counts down from there at once.
    EXPECT_GT(countdown.currentTime, 19.5f);
    EXPECT_LE(countdown.currentTime, 20.0f);
}

TEST_F(AdControllerTest, RewardedClosedEarlyGivesNoReward) {
    AdController& c = readyController();
    hooks.subscribe();
    markLogs();
    c.ShowAd(AdController::REWARDED);
    step(0.2);
    // Passing false closes the video before its reward is earned. A closed video ends in either
    // the reward hook or the cancel hook, not in both.
    ASSERT_TRUE(sdk().finishShowing(false));
    step(0.2);
    EXPECT_EQ(hooks.gave, 0);
    EXPECT_EQ(hooks.cancelled, 1);
    EXPECT_EQ(logCount("-------- Reward Skipped --------"), 1);
    EXPECT_EQ(logCount("-------- Gave Reward --------"), 0);
    EXPECT_FALSE(AdConstants::sawRewarded);
}

TEST_F(AdControllerTest, ASecondRewardedRequestWhileOneIsOnScreenIsIgnored) {
    AdController& c = readyController();
    hooks.subscribe();
    c.ShowAd(AdController::REWARDED);
    step(0.2);
    c.ShowAd(AdController::REWARDED);
    step(0.2);
    EXPECT_EQ(sdkCallCount("showRewardedAd"), 1);
    // Being ignored is different from being not ready: the no-video hooks stay silent, so no
    // message is raised while the first video plays.
    EXPECT_EQ(hooks.noVideo, 0);
    sdk().finishShowing(true);
    step(0.2);
    // The ignored request must not disturb the running video, whose single reward still arrives.
    EXPECT_EQ(hooks.gave, 1);
}

TEST_F(AdControllerTest, RewardedWithinThePauseAfterADismissalBehavesAsNotReady) {
    AdController& c = readyController();
    c.ShowAd(AdController::REWARDED);
    step(0.2);
    sdk().finishShowing(false);
    step(1.0);  // the next video has loaded, but the pause is 2 s
    hooks.subscribe();
    markLogs();
    c.ShowAd(AdController::REWARDED);
    // One refused request fires both no-video hooks, and does so inside ShowAd(), without a frame
    // in between.
    EXPECT_EQ(hooks.noVideo, 1);
    EXPECT_EQ(hooks.toast, 1);
    EXPECT_EQ(logCount("-------- Rewarded Ad is not ready yet --------"), 1);
    EXPECT_EQ(logCount("-------- No Rewarded Ad Available --------"), 1);
    EXPECT_EQ(sdkCallCount("showRewardedAd"), 1);

    // The video closed 1.0 s before the refused request, so this makes 2.1 s in total, just past
    // the 2 s pause, and the same request now succeeds.
    step(1.1);
    c.ShowAd(AdController::REWARDED);
    EXPECT_EQ(sdkCallCount("showRewardedAd"), 2);
    EXPECT_EQ(hooks.noVideo, 1);
}

TEST_F(AdControllerTest, RewardedDisplayFailureRunsTheNoVideoPathAndLeavesTheCountdownOff) {
    sdk::MediationProfile p = ads_test::steadyProfile();
    // Loading still works with this profile and only the display fails, so the request gets past
    // the ready check before it goes wrong.
    p.format(sdk::AdFormat::Rewarded).displayFailureRate = 1.0;
    sdk().setProfile(p);
    AdController& c = readyController();
    hooks.subscribe();
    c.ShowAd(AdController::REWARDED);
    step(0.2);
    EXPECT_EQ(hooks.noVideo, 1);
    EXPECT_EQ(hooks.gave, 0);
    EXPECT_FALSE(c.DisplayingRewarded);
    // The sound comes back although no video was watched, so restoring it cannot depend on a
    // dismissal alone.
    EXPECT_THAT(hooks.sound, ElementsAre(false, true));
    // A dismissal switches the countdown back on, but a failed display does not; a caller that
    // relies on the countdown has to allow for this.
    EXPECT_FALSE(InactivityCountdown::Instance().CanCheckInActivty);
}

TEST_F(AdControllerTest, RequestBeforeAnyVideoLoadedAsksTheCallerToTellThePlayer) {
    // Created but not started, so nothing has been loaded. The hook must fire inside ShowAd()
    // itself, as no step follows.
    AdController& c = createController();
    hooks.subscribe();
    c.ShowAd(AdController::REWARDED);
    EXPECT_EQ(hooks.noVideo, 1);
    EXPECT_EQ(sdkCallCount("showRewardedAd"), 0);
}

// --- interstitials --------------------------------------------------------------------------------

TEST_F(AdControllerTest, InterstitialShownAndDismissedRestartsEverythingAfterIt) {
    AdController& c = readyController();
    hooks.subscribe();
    EXPECT_FALSE(c.interstitialcheck);
    const double before = c.currentTime_Interstitial;
    c.ShowAd(AdController::INTERSTITIAL);
    // Both resume flags are raised inside ShowAd(), before a frame runs, so they are already up if
    // the app loses focus to the ad.
    EXPECT_TRUE(AdConstants::resumeFromAds);
    EXPECT_TRUE(AppOpenAdManager::ResumeFromAds);
    step(0.2);
    sdk().finishShowing(true);
    step(0.2);
    EXPECT_TRUE(c.interstitialcheck);
    EXPECT_GT(c.currentTime_Interstitial, before);
    EXPECT_FALSE(AdConstants::resumeFromAds);
    EXPECT_EQ(sdkCallCount("loadInterstitial"), 2);
    EXPECT_THAT(hooks.sound, ElementsAre(false, true));
    // Even an interstitial that was watched to its end must not reach the reward hook.
    EXPECT_EQ(hooks.gave, 0);
    EXPECT_TRUE(InactivityCountdown::Instance().CanCheckInActivty);
}

TEST_F(AdControllerTest, InterstitialNotLoadedShowsNothingAndLoads) {
    sdk::MediationProfile p = ads_test::steadyProfile();
    // With 30 s of latency the load is still under way when the ad is requested, which is a
    // different case from a failed load.
    p.format(sdk::AdFormat::Interstitial).loadLatencySeconds = 30.0;
    sdk().setProfile(p);
    AdController& c = readyController();
    markLogs();
    c.ShowAd(AdController::INTERSTITIAL);
    EXPECT_EQ(logCount("-------- Interstitial Ad is not ready yet --------"), 1);
    EXPECT_EQ(sdkCallCount("showInterstitial"), 0);
    EXPECT_FALSE(sdk().showing().has_value());
}

TEST_F(AdControllerTest, ShownAdsAreReportedWithTheirRevenue) {
    AdController& c = createController();
    // Has to be on the object before the start, which is why this test does not use
    // readyController().
    adObject->AddComponent<TovelAnalysisManager>();
    c.StartAdController();
    step(2.5);
    markLogs();
    c.ShowAd(AdController::INTERSTITIAL);
    step(0.2);
    // The ad is still on screen here, so the revenue is reported when it is shown and not when it
    // is closed.
    EXPECT_EQ(logCount("-------- Interstitial revenue paid --------"), 1);
    EXPECT_EQ(logCount("  Ad unit: test-interstitial"), 1);
    EXPECT_EQ(logCount("  Ad format: INTER"), 1);
    EXPECT_EQ(logCount("analytics: service ad_interstitial {}"), 1);
    EXPECT_EQ(logCount("mz paid event sent"), 1);
}

// --- retries ----------------------------------------------------------------------------------------

// Failures arrive in the frame of their load (no latency), so the gaps between failures are
// exactly the retry delays.
TEST_F(AdControllerTest, FailedLoadsAreRetriedWithAGrowingDelayThatASuccessResets) {
    sdk::MediationProfile p = ads_test::steadyProfile();
    for (sdk::AdFormat f : sdk::kAdFormats) {
        p.format(f).loadLatencySeconds = 0.0;
        p.format(f).forcedFailure = sdk::AdErrorCode::NoFill;
    }
    sdk().setProfile(p);
    std::map<sdk::AdFormat, std::vector<double>> failures;
    for (sdk::AdFormat f : sdk::kAdFormats) {
        // Records the time of each failure per format. The lambda refers to the local map, so the
        // map must outlive the steps that can raise this event.
        sdk().events(f).loadFailed.add([this, f, &failures](const std::string&, const sdk::AdError&) {
            failures[f].push_back(engine.clock().realtimeSinceStartup());
        });
    }
    AdController& c = createController();
    c.showBannerOnIntialization = true;
    c.StartAdController();
    // The seven delays add up to 190 s, and one more second lets the last failure arrive. An
    // eighth retry would be due only 64 s after that failure.
    step(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1.0);

    // The delay doubles with each failure in a row and stops growing at 64 s: 2 after the first,
    // 64 after the sixth and again 64 after the seventh.
    const std::vector<double> expected = {2, 4, 8, 16, 32, 64, 64};
    for (sdk::AdFormat f : {sdk::AdFormat::Banner, sdk::AdFormat::Interstitial, sdk::AdFormat::Rewarded}) {
        SCOPED_TRACE(sdk::adFormatKey(f));
        const std::vector<double>& times = failures[f];
        // Seven gaps need eight failures, the first of them from the load at start-up. The assert
        // also protects the index i + 1 below.
        ASSERT_EQ(times.size(), expected.size() + 1);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // The tolerance is there because a retry runs in the first frame after its delay and
            // not at the exact moment.
            EXPECT_NEAR(times[i + 1] - times[i], expected[i], 0.03) << "gap " << i;
        }
    }
    EXPECT_EQ(c.interstitialRetryAttempt, 8);
    // The MREC counts its failures, and the SDK, not the controller, tries again.
    EXPECT_EQ(failures[sdk::AdFormat::MRec].size(), 1u);
    EXPECT_EQ(c.mRecRetryAttempt, 1);

    // A success puts the interstitial back at the start of the sequence.
    p.format(sdk::AdFormat::Interstitial).forcedFailure.reset();
    sdk().setProfile(p);
    // About one second of the current 64 s delay has already passed, so the pending retry comes in
    // about 63 s and now succeeds.
    step(64.5);
    EXPECT_EQ(c.interstitialRetryAttempt, 0);
    EXPECT_TRUE(c.IsInterstitialAdAvailable());
    c.ShowAd(AdController::INTERSTITIAL);
    // Set after ShowAd(), so the loaded ad still appears, and before the dismissal, so the reload
    // that follows it fails.
    p.format(sdk::AdFormat::Interstitial).forcedFailure = sdk::AdErrorCode::Timeout;
    sdk().setProfile(p);
    step(0.2);
    sdk().finishShowing(true);  // dismissal reloads at once
    failures[sdk::AdFormat::Interstitial].clear();
    step(3.0);
    const std::vector<double>& after = failures[sdk::AdFormat::Interstitial];
    // The reload fails at about 0 s and its retry at about 2 s; the next one, at 2 + 4 = 6 s, lies
    // beyond the 3 s stepped. Without the reset the second failure would be 64 s away.
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NEAR(after[1] - after[0], 2.0, 0.03);
}

TEST_F(AdControllerTest, LoadFailuresAreLoggedWithTheErrorName) {
    sdk::MediationProfile p = ads_test::steadyProfile();
    p.format(sdk::AdFormat::Rewarded).forcedFailure = sdk::AdErrorCode::NetworkError;
    p.format(sdk::AdFormat::MRec).forcedFailure = sdk::AdErrorCode::Timeout;
    sdk().setProfile(p);
    // The wait of readyController() is left out, since a retry comes 2 s after a failure and would
    // log the rewarded line again.
    startedController();
    EXPECT_EQ(logCount("-------- Rewarded ad failed to load with error code: NETWORK_ERROR --------"), 1);
    EXPECT_EQ(logCount("-------- MRec ad failed to load with error code: TIMEOUT --------"), 1);
}

// --- banner and MREC --------------------------------------------------------------------------------

TEST_F(AdControllerTest, BannerAndMRecAreNeverShownTogether) {
    AdController& c = readyController();
    c.ShowBannerAd(AdController::BANNER);
    step(0.1);
    EXPECT_TRUE(viewVisible(sdk::AdFormat::Banner, "test-banner"));
    EXPECT_FALSE(viewVisible(sdk::AdFormat::MRec, "test-mrec"));

    // NATIVE selects the MREC, while BANNER and ADAPTIVE share one banner view. Showing either
    // view has to hide the other, in both directions.
    c.ShowBannerAd(AdController::NATIVE);
    step(0.1);
    EXPECT_TRUE(viewVisible(sdk::AdFormat::MRec, "test-mrec"));
    EXPECT_FALSE(viewVisible(sdk::AdFormat::Banner, "test-banner"));

    c.ShowBannerAd(AdController::ADAPTIVE);
    step(0.1);
    EXPECT_TRUE(viewVisible(sdk::AdFormat::Banner, "test-banner"));
    EXPECT_FALSE(viewVisible(sdk::AdFormat::MRec, "test-mrec"));

    c.HideBannerAd(AdController::BANNER);
    // This type shows neither view, so with the banner hidden first nothing may be visible.
    c.ShowBannerAd(AdController::IDLE_NATIVE);
    EXPECT_FALSE(viewVisible(sdk::AdFormat::Banner, "test-banner"));
    EXPECT_FALSE(viewVisible(sdk::AdFormat::MRec, "test-mrec"));
}

TEST_F(AdControllerTest, BannerShownOnInitialisationAppearsOnceLoaded) {
    AdController& c = createController();
    // These fields are set between creation and start because the banner view is built from them
    // during start-up.
    c.showBannerOnIntialization = true;
    c.isAdaptiveBanner = true;
    c.shouldHaveBannerBg = true;
    c.StartAdController();
    step(1.0);
    EXPECT_TRUE(c.isBannerAdShowing);
    // The request is used up once the banner has been shown, so the flag does not stay set.
    EXPECT_FALSE(c.showBannerOnIntialization);
    const auto view = sdk().adView(sdk::AdFormat::Banner, "test-banner");
    ASSERT_TRUE(view.has_value());
    EXPECT_TRUE(view->visible);
    EXPECT_FLOAT_EQ(view->width, 320.0f);
    EXPECT_EQ(view->extraParameters.at("adaptive_banner"), "true");
    ASSERT_TRUE(view->backgroundColor.has_value());
    EXPECT_FLOAT_EQ(view->backgroundColor->a, 1.0f);
}

TEST_F(AdControllerTest, RemovingAdsHidesTheBannerAtOnceAndBlocksNewBanners) {
    AdController& c = createController();
    c.showBannerOnIntialization = true;
    c.StartAdController();
    step(1.0);
    ASSERT_TRUE(viewVisible(sdk::AdFormat::Banner, "test-banner"));
    AdConstants::disableAds();
    // Checked without a step, so disableAds() has to hide the view itself and not leave it to a
    // later frame.
    EXPECT_FALSE(viewVisible(sdk::AdFormat::Banner, "test-banner"));
    // The choice must already be written out, or it could be lost if the game ended now.
    EXPECT_EQ(engine.prefs().pendingWrites(), 0u);
    c.ShowBannerAd(AdController::BANNER);
    c.ShowBannerAd(AdController::NATIVE);
    EXPECT_FALSE(viewVisible(sdk::AdFormat::Banner, "test-banner"));
    EXPECT_FALSE(viewVisible(sdk::AdFormat::MRec, "test-mrec"));
}

TEST_F(AdControllerTest, ToggleActsOnlyOnALoadedView) {
    AdController& c = readyController();
    ASSERT_TRUE(c.isBannerAdShowing);
    c.ToggleBannerVisibility(true);
    EXPECT_TRUE(viewVisible(sdk::AdFormat::Banner, "test-banner"));
    EXPECT_TRUE(c.isBannerAdShowing);
    c.ToggleBannerVisibility(false);
    EXPECT_FALSE(viewVisible(sdk::AdFormat::Banner, "test-banner"));
    // After HideBanner() the same call that showed the banner above has no effect.
    c.HideBanner();
    c.ToggleBannerVisibility(true);
    EXPECT_FALSE(viewVisible(sdk::AdFormat::Banner, "test-banner"));
}

}  // namespace
