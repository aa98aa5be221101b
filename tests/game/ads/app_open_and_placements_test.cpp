// The app-open ad, the banner placements and the connectivity popup.
#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "game/ads/app_open_ad_launcher.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/ads/banner_ad_script.h"
#include "game/ads/canvas_no_internet_popup.h"
#include "game/ads/internet_connectivity_manager.h"
#include "game/ads/native_banner_script.h"
#include "game/analytics/tovel_analysis_manager.h"
#include "game/core/my_constants.h"
#include "tests/game/ads/ads_fixture.h"

namespace {

using TovelAdmobOpenAds::AppOpenAdLauncher;

// Adds the app-open launcher and the analytics component to the shared ad object and drives them
// through the statics they read. MyConstants, AppOpenAdManager and the launcher keep state outside
// the engine, so it is reset around each test; otherwise the outcome would depend on the order in
// which tests run.
class AppOpenTest : public ads_test::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        MyConstants::ResetToInitialValues();
        // These two are static and outlive the engine of a test, so neither an earlier launcher
        // nor its quitting flag may carry over into this one.
        AppOpenAdLauncher::_instance = nullptr;
        AppOpenAdLauncher::applicationIsQuitting = false;
    }
    void TearDown() override {
        // The app-open state goes first and the base teardown last; the engine is a member of the
        // fixture and still exists during both.
        AppOpenAdManager::ResetToInitialValues();
        MyConstants::ResetToInitialValues();
        AdsFixture::TearDown();
    }

    // The persistent ad object as the game has it, started; the menu has opened once.
    void startAds(bool levelListSeen) {
        // The flag and the preference are set before the components exist, so the start-up chain
        // already finds them when its first ad arrives.
        MyConstants::appOpenCheck = true;
        engine.prefs().SetInt("AppOpenCheck_", levelListSeen ? 1 : 0);
        AdController& c = createController();
        adObject->AddComponent<TovelAnalysisManager>();
        adObject->AddComponent<AppOpenAdLauncher>();
        c.StartAdController();
        // The steady profile takes 0.25 s to initialise, 0.1 s for the consent form and 0.5 s for
        // a load. Even one after another that is 0.85 s, so the first app-open ad has arrived by
        // the end of this step.
        step(1.5);
        controller = &c;
    }
    // False both when nothing is on screen and when the ad on screen has another format, such as
    // an interstitial.
    bool appOpenShowing() {
        const auto s = sdk().showing();
        return s && s->format == sdk::AdFormat::AppOpen;
    }
    // An interstitial of the controller is shown and closed, as the game does once per run.
    void interstitialSeen() {
        controller->ShowAd(AdController::INTERSTITIAL);
        step(0.1);
        // A fatal assertion leaves this helper but not the test that called it. It keeps
        // finishShowing from running with no ad on screen; the profile's viewer never closes one,
        // so the close has to come from here.
        ASSERT_TRUE(sdk().showing().has_value());
        sdk().finishShowing(true);
        step(0.6);
    }
    // The return to the foreground is what may bring up an app-open ad; the 0.6 s after it give
    // the ad time to appear.
    void backgroundAndBack() {
        engine.platform().SetPaused(true);
        step(0.1);
        engine.platform().SetPaused(false);
        step(0.6);
    }

    // Null until startAds has run, so a test must call that before interstitialSeen or ShowAd. The
    // component belongs to the ad object, not to the fixture.
    AdController* controller = nullptr;
};

// A held ad together with the log line shows that the load succeeded and the show was skipped on
// purpose; without the first check a failed load would look the same.
TEST_F(AppOpenTest, TheFirstAppOpenOfAFreshInstallationIsLoadedButNotShown) {
    markLogs();
    startAds(false);
    EXPECT_FALSE(AppOpenAdManager::Instance().ad.empty());
    EXPECT_EQ(logCount("first flow app open not shown"), 1);
    EXPECT_FALSE(appOpenShowing());
}

// With the preference at 1 the ad goes up during startAds itself, without a trip to the
// background, and its analytics event is the latest one recorded.
TEST_F(AppOpenTest, TheFirstHeldAdIsShownAtOnceOnceTheLevelListWasSeen) {
    startAds(true);
    EXPECT_TRUE(appOpenShowing());
    EXPECT_EQ(sdk::ServiceHub::Of(engine).analytics().recent().back().name, "ad_app_open");
    sdk().finishShowing(true);
    step(0.6);
    // Closed: dropped and loaded again.
    EXPECT_FALSE(AppOpenAdManager::Instance().isShowingAd);
    // One load at start-up and one after the close make two.
    EXPECT_EQ(sdkCallCount("loadAppOpenAd"), 2);
}

TEST_F(AppOpenTest, ReturningFromARewardedVideoShowsNoAppOpenButTheNextReturnFromTheBackgroundDoes) {
    startAds(false);
    // Set after start-up on purpose: with 1 from the beginning the first ad would already be on
    // screen and block the steps below. From here on a return may show one.
    engine.prefs().SetInt("AppOpenCheck_", 1);
    interstitialSeen();
    // Without a closed interstitial no return shows an app-open ad, so the last check of this test
    // depends on this flag.
    ASSERT_TRUE(controller->interstitialcheck);
    step(2.0);
    controller->ShowAd(AdController::REWARDED);
    step(0.1);
    ASSERT_TRUE(sdk().showing().has_value());
    EXPECT_TRUE(engine.platform().paused()) << "a full-screen ad covers the game as another app would";
    sdk().finishShowing(true);
    step(0.2);
    EXPECT_FALSE(engine.platform().paused());
    EXPECT_FALSE(appOpenShowing());
    // The flag marks a return that comes from an ad. If it stayed set, the real return from the
    // background below would be taken for another one.
    EXPECT_FALSE(AppOpenAdManager::ResumeFromAds) << "the return from the video is consumed";
    backgroundAndBack();
    EXPECT_TRUE(appOpenShowing());
}

TEST_F(AppOpenTest, NoReturnShowsOneBeforeAnInterstitialClosedOrAfterAdsWereRemoved) {
    startAds(false);
    engine.prefs().SetInt("AppOpenCheck_", 1);
    backgroundAndBack();
    EXPECT_FALSE(appOpenShowing()) << "no interstitial has closed in this run";
    interstitialSeen();
    // The preference is 1 and an interstitial has closed, so removed ads are the one condition
    // left that can hold the app-open ad back.
    AdConstants::disableAds();
    backgroundAndBack();
    EXPECT_FALSE(appOpenShowing());
}

TEST_F(AppOpenTest, AnAdHeldForMoreThanFourHoursIsReloadedInsteadOfShown) {
    double now = 1000.0;
    // The manager reads its time from this local variable, so hours can pass without stepping the
    // engine. It is replaced before startAds so that the load is stamped with 1000.0 and not with
    // the real clock.
    AppOpenAdManager::Instance().utcNow = [&now] { return now; };
    startAds(false);
    engine.prefs().SetInt("AppOpenCheck_", 1);
    interstitialSeen();
    ASSERT_FALSE(AppOpenAdManager::Instance().ad.empty());
    const int loads = sdkCallCount("loadAppOpenAd");
    // One second past the lifetime, so the ad is still held but no longer counts as available.
    now += AppOpenAdManager::kAdLifetimeSeconds + 1.0;
    EXPECT_FALSE(AppOpenAdManager::Instance().IsAdAvailable());
    // No step lies between pause and return. The checks therefore see the new load request itself,
    // before its 0.5 s latency could deliver a fresh ad to show.
    engine.platform().SetPaused(true);
    engine.platform().SetPaused(false);
    EXPECT_FALSE(appOpenShowing());
    EXPECT_EQ(sdkCallCount("loadAppOpenAd"), loads + 1);
}

TEST_F(AppOpenTest, FailedLoadsWalkTheThreeTiersOnceThenStop) {
    sdk::MediationProfile p = ads_test::steadyProfile();
    p.format(sdk::AdFormat::AppOpen).forcedFailure = sdk::AdErrorCode::NoFill;
    // The failing profile must be in place before startAds, because the first load goes out there.
    sdk().setProfile(p);
    startAds(true);
    // Three loads in a row can take 1.5 s on top of the SDK start, more than startAds alone waits
    // for.
    step(1.0);
    std::vector<std::string> loaded;
    for (const sdk::SdkCall& call : sdk().calls())
        if (call.name == "loadAppOpenAd") loaded.push_back(call.args[0]);
    // Each failure moves on to the next unit id. A fourth entry would mean that the walk had
    // started over.
    EXPECT_EQ(loaded, (std::vector<std::string>{"test-appopen1", "test-appopen2", "test-appopen3"}));
    EXPECT_EQ(AppOpenAdManager::Instance().tierIndex, 1);
}

TEST_F(AppOpenTest, PlacementsSwapTheBannerForTheMRecAndBack) {
    startAds(false);
    controller->ShowBannerAd(AdController::BANNER);
    step(1.0);
    ASSERT_TRUE(viewVisible(sdk::AdFormat::Banner, AdsIds::BannerAdUnitId));
    engine::GameObject* screen = engine.world().CreateObject("Screen");
    // The component is added while the object is inactive, so the placement takes effect on the
    // activation below. The checks follow without a step: the swap happens within SetActive, in
    // both directions.
    screen->SetActive(false);
    screen->AddComponent<nativeBannerScript>();
    screen->SetActive(true);
    EXPECT_TRUE(viewVisible(sdk::AdFormat::MRec, AdsIds::MRECBannerAdUnitId));
    EXPECT_FALSE(viewVisible(sdk::AdFormat::Banner, AdsIds::BannerAdUnitId));
    screen->SetActive(false);
    EXPECT_FALSE(viewVisible(sdk::AdFormat::MRec, AdsIds::MRECBannerAdUnitId));
    EXPECT_TRUE(viewVisible(sdk::AdFormat::Banner, AdsIds::BannerAdUnitId));
    // With ads removed a placement shows nothing.
    AdConstants::disableAds();
    // This object is active from the start, so the placement runs as soon as it is added. The
    // banner was visible a moment ago, so the check also shows that it does not stay up.
    engine::GameObject* bannerScreen = engine.world().CreateObject("BannerScreen");
    bannerScreen->AddComponent<banneradscript>();
    EXPECT_FALSE(viewVisible(sdk::AdFormat::Banner, AdsIds::BannerAdUnitId));
}

// Puts the connectivity manager and the retry handler on one canvas object with the popup as its
// child, and switches the platform's reachability. The manager gets its popup by hand; the retry
// handler is given nothing and has to find the manager itself.
class ConnectivityTest : public ads_test::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        MyConstants::ResetToInitialValues();
        host = engine.world().CreateObject("NoInternetCanvas");
        popup = engine.world().CreateObject("Popup", host);
        manager = host->AddComponent<InternetConnectivityManager>();
        retry = host->AddComponent<CanvasNoInternetPopup>();
        manager->noInternetPopup = popup;
        // Nothing in this set-up hides the popup. The step lets the components start, and the
        // tests expect it hidden afterwards.
        step(0.1);
    }
    void TearDown() override {
        MyConstants::ResetToInitialValues();
        AdsFixture::TearDown();
    }
    void online(bool on) {
        engine.platform().SetReachability(on ? engine::NetworkReachability::ReachableViaCarrierDataNetwork
                                             : engine::NetworkReachability::NotReachable);
    }

    engine::GameObject* host = nullptr;
    engine::GameObject* popup = nullptr;
    InternetConnectivityManager* manager = nullptr;
    CanvasNoInternetPopup* retry = nullptr;
};

TEST_F(ConnectivityTest, LosingTheNetworkShowsThePopupWithinFiveSecondsAndRefusesThrows) {
    EXPECT_FALSE(popup->activeSelf());
    online(false);
    // The set-up has used 0.1 s, so this reaches 4.9 s, just short of the five-second check; the
    // next step reaches 5.2 s, just past it.
    step(4.8);
    EXPECT_FALSE(popup->activeSelf());
    step(0.3);
    EXPECT_TRUE(popup->activeSelf());
    // False refuses throws and true accepts them, so the value turns back to true once the retry
    // finds the network.
    EXPECT_FALSE(MyConstants::isGameOver);
    EXPECT_FALSE(manager->isConnected);
    // Back online: the retry button checks at once.
    online(true);
    retry->BtnCalimRetryInternet();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(MyConstants::isGameOver);
    EXPECT_EQ(retry->internetConnectivityManager.get(), manager);
}

TEST_F(ConnectivityTest, NoPeriodicCheckWhileTheGameIsPausedButRetryStillChecks) {
    engine.clock().setTimeScale(0.0f);
    online(false);
    // Ten seconds would hold two periodic checks, but at time scale 0 neither comes. The retry
    // button calls the check directly and does not depend on game time.
    step(10.0);
    EXPECT_FALSE(popup->activeSelf());
    retry->BtnCalimRetryInternet();
    EXPECT_TRUE(popup->activeSelf());
    engine.clock().setTimeScale(1.0f);
}

TEST_F(ConnectivityTest, EveryReachableCheckAcceptsThrowsAgain) {
    MyConstants::isGameOver = false;  // a pause menu, say
    // With the set-up's 0.1 s this passes the five-second mark once. The network was never lost,
    // so a successful check sets the flag even when something else had cleared it.
    step(5.1);
    EXPECT_TRUE(MyConstants::isGameOver);
}

}  // namespace
