/*
 * Drives a simulated ad mediation SDK with a hand-fed clock and checks which events it delivers,
 * when and in what order. A tape subscribes to the SDK's events and turns them into text lines;
 * the fixture moves its time forward, pumps the SDK, and the tests compare the lines gathered
 * since the last take. A fixed profile sets latencies, fill and seed, so the expected moments can
 * be worked out by hand. Calls only queue their events, so a test has to pump before it expects a
 * line, and has to empty the tape before the step it wants to check alone.
 */
#include "sdk/mediation/mediation_sdk.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sdk {

// Found by the test printer through the type's namespace.
void PrintTo(const SdkCall& call, std::ostream* os) {
    *os << call.name << ::testing::PrintToString(call.args);
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every event the SDK delivers, as one line each: "REWARDED loaded r1", "INTER loadFailed i1 NO_FILL".
class EventTape {
public:
    // The listeners capture this and are not removed again, so the tape must stay where it was
    // built and the SDK must not be pumped once the tape is gone.
    explicit EventTape(MediationSdk& sdk) {
        sdk.onSdkInitialized().add([this](const SdkConfiguration&) { lines_.push_back("sdkInitialized"); });
        for (AdFormat format : kAdFormats) {
            FormatEvents& e = sdk.events(format);
            e.loaded.add([this](const AdInfo& ad) { note(ad, "loaded"); });
            // A failed load hands over an ad unit id instead of an AdInfo, so the format has to
            // come from the loop variable, captured by value because the listener outlives the
            // iteration.
            e.loadFailed.add([this, format](const std::string& id, const AdError& error) {
                lines_.push_back(std::string(adFormatLabel(format)) + " loadFailed " + id + " " + error.name());
            });
            e.displayFailed.add([this](const AdInfo& ad, const AdError& error) {
                note(ad, "displayFailed", error.name());
            });
            e.displayed.add([this](const AdInfo& ad) { note(ad, "displayed"); });
            e.clicked.add([this](const AdInfo& ad) { note(ad, "clicked"); });
            e.hidden.add([this](const AdInfo& ad) { note(ad, "hidden"); });
            // With the test profile the detail becomes "coins x25", which makes the full line
            // "REWARDED receivedReward r1 coins x25".
            e.receivedReward.add([this](const AdInfo& ad, const AdReward& reward) {
                note(ad, "receivedReward", reward.label + " x" + std::to_string(reward.amount));
            });
            e.revenuePaid.add([this](const AdInfo& ad) { note(ad, "revenuePaid"); });
        }
    }

    // The lines since the last take.
    std::vector<std::string> take() { return std::exchange(lines_, {}); }

private:
    // An empty detail adds no trailing space; the tests compare whole lines, so a stray space
    // would fail them.
    void note(const AdInfo& ad, const std::string& event, const std::string& detail = "") {
        lines_.push_back(std::string(ad.formatLabel()) + " " + event + " " + ad.adUnitId +
                         (detail.empty() ? "" : " " + detail));
    }

    std::vector<std::string> lines_;
};

// Latencies differ per format so ordering faults show.
MediationProfile deterministicProfile() {
    MediationProfile p;
    // The seed matters only where a rate lies strictly between 0 and 1; the rates set below leave
    // nothing to chance.
    p.seed = 42;
    p.initLatencySeconds = 1.0;
    // The latencies are multiples of 0.25 and the tests mostly step by eighths, which doubles hold
    // exactly, so an event due at 10.75 is reached by adding up steps without rounding error.
    p.format(AdFormat::Banner).loadLatencySeconds = 0.5;
    p.format(AdFormat::MRec).loadLatencySeconds = 0.75;
    p.format(AdFormat::Interstitial).loadLatencySeconds = 2.0;
    p.format(AdFormat::Rewarded).loadLatencySeconds = 1.0;
    // Fill is certain, display failure is off, views do not refresh and no automatic viewer closes
    // an ad. A test that needs one of these patches it in, and anything else on the tape is then a
    // real fault.
    for (AdFormat f : kAdFormats) {
        p.format(f).fillRate = 1.0;
        p.format(f).refreshSeconds = 0.0;
        p.format(f).displayFailureRate = 0.0;
        p.format(f).viewer = ViewerAction::None;
    }
    p.format(AdFormat::Rewarded).rewardLabel = "coins";
    p.format(AdFormat::Rewarded).rewardAmount = 25;
    // The countdown starts from this length: after 4 s on screen it reads 15 - 4 = 11.
    p.format(AdFormat::Rewarded).videoSeconds = 15.0;
    return p;
}

class MediationSdkTest : public ::testing::Test {
protected:
    MediationSdkTest() : sdk(deterministicProfile()), tape(sdk) {}

    // Starts the clock at 10 s and brings the SDK up; the tape is left empty.
    void initialize() {
        // The first pump sets the SDK's clock to 10 before the key is given, so the 1 s start-up
        // ends at 11, exactly where advance(1.0) lands.
        sdk.pump(t);
        sdk.initialize("key");
        advance(1.0);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test body
        // would carry on with an SDK that is not up.
        ASSERT_TRUE(sdk.isInitialized());
        tape.take();
    }

    // advance(0.0) is useful too: it pumps at the unchanged time and delivers what earlier calls
    // queued for now.
    void advance(double seconds) {
        t += seconds;
        sdk.pump(t);
    }

    // applyProfile returns a list of errors, so an empty one means the patch was accepted. Fields
    // the JSON does not name keep their values, for instance the 1 s rewarded latency when only
    // fillRate is patched.
    void patch(const char* json) { ASSERT_THAT(sdk.applyProfile(nlohmann::json::parse(json)), IsEmpty()); }

    // A loaded rewarded video "r1" and interstitial "i1", tape empty.
    void loadBothFullscreenAds() {
        sdk.loadRewardedAd("r1");
        sdk.loadInterstitial("i1");
        // Two seconds is the longer of the two latencies; the rewarded video is ready after one
        // and stays ready.
        advance(2.0);
        tape.take();
    }

    // Starting away from zero tells a latency counted from the clock apart from one counted from
    // zero. Tests that pump the SDK directly do not move this value.
    double t = 10.0;
    // Members are built in the order they are declared, and the tape subscribes to the SDK in its
    // constructor, so sdk has to come before tape. Destruction runs the other way round, so the
    // tape goes first.
    MediationSdk sdk;
    EventTape tape;
};

TEST_F(MediationSdkTest, InitialisationAnswersAfterItsLatencyCountedFromTheFirstPump) {
    struct Case {
        const char* name;
        double firstPump;
    };
    // With the clock at 100 the answer is due at 101. A latency counted from zero would be over at
    // the first pump already and fail the second row.
    for (const Case& c : {Case{"clock from zero", 0.0}, Case{"clock already running", 100.0}}) {
        SCOPED_TRACE(c.name);
        MediationSdk fresh(deterministicProfile());
        EventTape freshTape(fresh);
        fresh.initialize("key");  // before any pump: the latency starts at the first one
        EXPECT_THAT(freshTape.take(), IsEmpty()) << "nothing may fire inside a call";
        fresh.pump(c.firstPump);
        fresh.pump(c.firstPump + 0.99);
        EXPECT_THAT(freshTape.take(), IsEmpty());
        EXPECT_FALSE(fresh.isInitialized());
        fresh.pump(c.firstPump + 1.0);
        EXPECT_THAT(freshTape.take(), ElementsAre("sdkInitialized"));
        EXPECT_TRUE(fresh.isInitialized());
        // The test profile sets no country, so this is the value a profile starts with.
        EXPECT_EQ(fresh.configuration().countryCode, "US");
    }
}

TEST_F(MediationSdkTest, EmptyOrRepeatedSdkKeyStartsNothingMore) {
    sdk.pump(t);
    sdk.initialize("");
    // Five seconds is far beyond the 1 s start-up latency, so silence means that nothing was
    // queued, not that it is late.
    advance(5.0);
    EXPECT_FALSE(sdk.isInitialized());
    EXPECT_THAT(tape.take(), IsEmpty());

    sdk.initialize("key");
    sdk.initialize("key");
    advance(5.0);
    // ElementsAre demands exactly one line, so a second start-up caused by the repeated key would
    // show as an extra one.
    EXPECT_THAT(tape.take(), ElementsAre("sdkInitialized"));
}

TEST_F(MediationSdkTest, EachFormatLoadsAfterItsOwnLatency) {
    using Step = std::function<void(MediationSdk&)>;
    using Check = std::function<bool(MediationSdk&)>;
    // The formats differ in how they load and how readiness is read: views load on creation and
    // carry a loaded flag, while fullscreen ads have their own load and ready calls. The two
    // functions hide that from the loop.
    struct Case {
        AdFormat format;
        double latency;
        Step load;
        Check ready;
        std::string loadedLine;
    };
    // The ready checks dereference adView without a test, which relies on the loop running load,
    // and so creating the view, before it.
    const std::vector<Case> cases = {
        {AdFormat::Banner, 0.5, [](MediationSdk& s) { s.createBanner("b1", AdViewPosition::BottomCenter); },
         [](MediationSdk& s) { return s.adView(AdFormat::Banner, "b1")->loaded; }, "BANNER loaded b1"},
        {AdFormat::MRec, 0.75, [](MediationSdk& s) { s.createMRec("m1", AdViewPosition::Centered); },
         [](MediationSdk& s) { return s.adView(AdFormat::MRec, "m1")->loaded; }, "MREC loaded m1"},
        {AdFormat::Interstitial, 2.0, [](MediationSdk& s) { s.loadInterstitial("i1"); },
         [](MediationSdk& s) { return s.isInterstitialReady("i1"); }, "INTER loaded i1"},
        {AdFormat::Rewarded, 1.0, [](MediationSdk& s) { s.loadRewardedAd("r1"); },
         [](MediationSdk& s) { return s.isRewardedAdReady("r1"); }, "REWARDED loaded r1"},
    };
    initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(adFormatKey(c.format));
        c.load(sdk);
        EXPECT_THAT(tape.take(), IsEmpty());
        // Stops an eighth of a second short: for the interstitial that is 1.875 s of 2.0, and the
        // next step lands exactly on the due time.
        advance(c.latency - 0.125);
        EXPECT_THAT(tape.take(), IsEmpty());
        EXPECT_FALSE(c.ready(sdk));
        advance(0.125);
        EXPECT_THAT(tape.take(), ElementsAre(c.loadedLine));
        EXPECT_TRUE(c.ready(sdk));
        // The long wait would expose a repeated answer or a view refresh, which refreshSeconds = 0
        // keeps off.
        advance(10.0);
        EXPECT_THAT(tape.take(), IsEmpty()) << "one load, one answer";
    }
}

TEST_F(MediationSdkTest, FailedLoadsNameTheirErrorAndLeaveNothingReady) {
    struct Case {
        const char* patch;
        const char* error;
    };
    const Case cases[] = {
        {R"({"formats":{"rewarded":{"fillRate":0}}})", "NO_FILL"},
        {R"({"formats":{"rewarded":{"forcedFailure":"NETWORK_ERROR"}}})", "NETWORK_ERROR"},
        {R"({"formats":{"rewarded":{"forcedFailure":"TIMEOUT"}}})", "TIMEOUT"},
        {R"({"formats":{"rewarded":{"forcedFailure":"INTERNAL_ERROR"}}})", "INTERNAL_ERROR"},
    };
    initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patch);
        // Patches pile up on the current profile, so each row starts from a whole fresh one.
        // Otherwise fillRate 0 from the first row would still be in force when the forced failures
        // are tried.
        sdk.setProfile(deterministicProfile());
        patch(c.patch);
        sdk.loadRewardedAd("r1");
        advance(0.875);
        EXPECT_THAT(tape.take(), IsEmpty()) << "failures take the load latency too";
        advance(0.125);
        EXPECT_THAT(tape.take(), ElementsAre(std::string("REWARDED loadFailed r1 ") + c.error));
        EXPECT_FALSE(sdk.isRewardedAdReady("r1"));
    }
    // A failed slot can be asked again, and fills once the network does.
    sdk.setProfile(deterministicProfile());
    // Reuses the slot that has just failed four times; no call is needed to clear it first.
    sdk.loadRewardedAd("r1");
    advance(1.0);
    EXPECT_THAT(tape.take(), ElementsAre("REWARDED loaded r1"));
}

TEST_F(MediationSdkTest, LoadingBeforeInitialisationFailsAtTheNextPump) {
    sdk.pump(t);
    // The key is given but the 1 s latency has not passed, so both loads below are made while the
    // SDK is still starting.
    sdk.initialize("key");
    sdk.loadInterstitial("i1");
    sdk.createBanner("b1", AdViewPosition::TopCenter);
    EXPECT_THAT(tape.take(), IsEmpty());
    // No time passes here: a load refused for missing start-up is due at once, unlike the network
    // failures, which take the load latency. The two answers come in call order.
    advance(0.0);
    EXPECT_THAT(tape.take(),
                ElementsAre("INTER loadFailed i1 NOT_INITIALIZED", "BANNER loadFailed b1 NOT_INITIALIZED"));
}

TEST_F(MediationSdkTest, OnlyOneFullscreenAdIsOnScreenAtATime) {
    initialize();
    loadBothFullscreenAds();

    sdk.showInterstitial("i1", "level_end");
    ASSERT_TRUE(sdk.showing());
    EXPECT_FALSE(sdk.isInterstitialReady("i1")) << "a shown ad leaves the ready slot at once";
    // The refusal is queued behind the interstitial's own two events, which is why it comes last
    // in the list below.
    sdk.showRewardedAd("r1", "revive");
    advance(0.0);
    EXPECT_THAT(tape.take(), ElementsAre("INTER displayed i1", "INTER revenuePaid i1",
                                         "REWARDED displayFailed r1 FULLSCREEN_AD_ALREADY_SHOWING"));
    EXPECT_EQ(sdk.showing()->format, AdFormat::Interstitial);
    EXPECT_TRUE(sdk.isRewardedAdReady("r1")) << "the refused ad is kept for later";

    // i1 is both used up and blocked by the ad on screen. The error names the ad on screen, so
    // that check comes before the one for readiness.
    sdk.showInterstitial("i1");
    advance(0.0);
    EXPECT_THAT(tape.take(), ElementsAre("INTER displayFailed i1 FULLSCREEN_AD_ALREADY_SHOWING"));

    // Closing frees the screen at once, though the hidden event waits for the next pump. That is
    // why the shows below can follow without a pump in between.
    ASSERT_TRUE(sdk.finishShowing(true));
    EXPECT_FALSE(sdk.showing());
    sdk.showInterstitial("i1");  // consumed by the first show
    sdk.showRewardedAd("r1", "revive");
    advance(0.0);
    EXPECT_THAT(tape.take(), ElementsAre("INTER hidden i1", "INTER displayFailed i1 FULLSCREEN_AD_NOT_READY",
                                         "REWARDED displayed r1", "REWARDED revenuePaid r1"));
    EXPECT_EQ(sdk.showing()->format, AdFormat::Rewarded);
}

// Each row runs a full load, show and close cycle on the same ad unit; showing uses up the ad, so
// every round has to load again.
TEST_F(MediationSdkTest, ClosingARewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    struct Case {
        bool watchedToEnd;
        std::vector<std::string> afterClose;
    };
    const Case cases[] = {
        {true, {"REWARDED receivedReward r1 coins x25", "REWARDED hidden r1"}},
        {false, {"REWARDED hidden r1"}},
    };
    initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watchedToEnd ? "watched" : "closed early");
        sdk.loadRewardedAd("r1");
        advance(1.0);
        tape.take();
        sdk.showRewardedAd("r1", "revive");
        // Three seconds is well short of the 15 s video, so the reward depends on the flag given
        // to finishShowing and not on the time on screen.
        advance(3.0);
        EXPECT_THAT(tape.take(), ElementsAre("REWARDED displayed r1", "REWARDED revenuePaid r1"));
        ASSERT_TRUE(sdk.finishShowing(c.watchedToEnd));
        EXPECT_FALSE(sdk.showing());
        EXPECT_THAT(tape.take(), IsEmpty()) << "nothing may fire inside a call";
        advance(0.0);
        // The reward is delivered before the hidden event, so a listener that reacts to hidden
        // already knows whether a reward was earned.
        EXPECT_EQ(tape.take(), c.afterClose);
    }
    EXPECT_FALSE(sdk.finishShowing(true)) << "nothing is on screen any more";
    advance(1.0);
    EXPECT_THAT(tape.take(), IsEmpty());
}

TEST_F(MediationSdkTest, InterstitialsNeverReward) {
    initialize();
    loadBothFullscreenAds();
    sdk.showInterstitial("i1");
    // The same true that earns a reward for a rewarded video. Nothing was pumped since the show,
    // so a single pump delivers displayed, revenuePaid and hidden in that order.
    ASSERT_TRUE(sdk.finishShowing(true));
    advance(0.0);
    EXPECT_THAT(tape.take(), ElementsAre("INTER displayed i1", "INTER revenuePaid i1", "INTER hidden i1"));
}

TEST_F(MediationSdkTest, AutomaticViewerClosesTheAdAfterItsDelay) {
    struct Case {
        const char* name;
        const char* patch;
        AdFormat format;
        double after;
        // Text rather than a bool, because it is compared with the arguments in the call record,
        // which are strings.
        const char* watchedToEnd;
        std::vector<std::string> onClose;
    };
    const Case cases[] = {
        {"rewarded watched", R"({"formats":{"rewarded":{"viewer":{"action":"watch","afterSeconds":3}}}})",
         AdFormat::Rewarded, 3.0, "true", {"REWARDED receivedReward r1 coins x25", "REWARDED hidden r1"}},
        {"rewarded closed early", R"({"formats":{"rewarded":{"viewer":{"action":"close","afterSeconds":1}}}})",
         AdFormat::Rewarded, 1.0, "false", {"REWARDED hidden r1"}},
        {"interstitial", R"({"formats":{"interstitial":{"viewer":{"action":"watch","afterSeconds":2}}}})",
         AdFormat::Interstitial, 2.0, "true", {"INTER hidden i1"}},
    };
    initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the viewer set by the row before; two viewers with different delays would
        // otherwise mix across the rows.
        sdk.setProfile(deterministicProfile());
        patch(c.patch);
        loadBothFullscreenAds();
        if (c.format == AdFormat::Rewarded) {
            sdk.showRewardedAd("r1");
        } else {
            sdk.showInterstitial("i1");
        }
        // For the early close this is 0.875 s, with the ad still up. Taking the tape now drops
        // displayed and revenuePaid, so only the closing lines are left to compare.
        advance(c.after - 0.125);
        tape.take();
        ASSERT_TRUE(sdk.showing());
        // One pump both lets the viewer close the ad and delivers the events of that close; no
        // further pump is needed.
        advance(0.125);
        EXPECT_EQ(tape.take(), c.onClose);
        EXPECT_FALSE(sdk.showing());
        // An automatic close goes into the call record like a call by hand, with "viewer" as a
        // second argument to tell it apart.
        EXPECT_EQ(sdk.calls().back(), (SdkCall{"finishShowing", {c.watchedToEnd, "viewer"}}));
    }
}

TEST_F(MediationSdkTest, ShowingReportsTitleElapsedTimeAndCountdown) {
    initialize();
    loadBothFullscreenAds();
    sdk.showRewardedAd("r1", "double_coins");
    advance(4.0);
    auto ad = sdk.showing();
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->adUnitId, "r1");
    EXPECT_EQ(ad->placement, "double_coins");
    EXPECT_EQ(ad->title, "Test rewarded video");
    EXPECT_DOUBLE_EQ(ad->elapsedSeconds, 4.0);
    // The 15 s video length less the 4 s on screen.
    EXPECT_DOUBLE_EQ(ad->countdownSeconds, 11.0);
    // Now 24 s on screen, 9 s more than the video lasts; the countdown stops at zero instead of
    // going negative, and the ad stays open.
    advance(20.0);
    EXPECT_DOUBLE_EQ(sdk.showing()->countdownSeconds, 0.0);
    EXPECT_TRUE(sdk.showing()) << "without a viewer the ad waits for someone to close it";
}

TEST_F(MediationSdkTest, DisplayFailureUsesUpTheAdAndShowsNothing) {
    initialize();
    // A rate of 1 makes the failure certain whatever the seed. Loading is not affected, so the ad
    // is ready when it is shown.
    patch(R"({"formats":{"interstitial":{"displayFailureRate":1}}})");
    loadBothFullscreenAds();
    sdk.showInterstitial("i1", "home");
    EXPECT_FALSE(sdk.showing());
    advance(0.0);
    EXPECT_THAT(tape.take(), ElementsAre("INTER displayFailed i1 AD_DISPLAY_FAILED"));
    // A failed display spends the ad, whereas a show refused because another ad is up keeps it.
    EXPECT_FALSE(sdk.isInterstitialReady("i1"));
}

TEST_F(MediationSdkTest, PumpDeliversOnlyDueEventsInTimeThenCallOrder) {
    initialize();
    sdk.loadInterstitial("i1");                           // due +2.0
    sdk.createBanner("b1", AdViewPosition::BottomCenter);  // +0.5
    sdk.loadRewardedAd("r1");                              // +1.0
    sdk.loadRewardedAd("r2");                              // +1.0, after r1
    sdk.createMRec("m1", AdViewPosition::Centered);        // +0.75
    // Falls between the 0.75 s and the 1.0 s latency, so just the two views are due.
    advance(0.875);
    EXPECT_THAT(tape.take(), ElementsAre("BANNER loaded b1", "MREC loaded m1"));
    // What is left is i1, r1 and r2.
    EXPECT_EQ(sdk.pendingEvents(), 3u);
    advance(5.0);
    // r1 and r2 fall due at the same moment and keep their call order. i1 was asked for first but
    // is due last, so time outranks call order.
    EXPECT_THAT(tape.take(), ElementsAre("REWARDED loaded r1", "REWARDED loaded r2", "INTER loaded i1"));
}

TEST_F(MediationSdkTest, WhatListenersCauseWaitsForTheNextPump) {
    initialize();
    // Added after the tape's own listeners, so the tape also records the loaded event that sets
    // this one off.
    sdk.events(AdFormat::Rewarded).loaded.add([this](const AdInfo& ad) {
        sdk.showRewardedAd(ad.adUnitId);
        sdk.pump(t + 100.0);  // a nested pump must not run anything
    });
    sdk.loadRewardedAd("r1");
    advance(1.0);
    EXPECT_THAT(tape.take(), ElementsAre("REWARDED loaded r1"));
    // The time passed to the nested pump is dropped along with its work: the clock stands at t,
    // not at t + 100.
    EXPECT_DOUBLE_EQ(sdk.now(), t);
    advance(0.0);
    // The show was made inside a pump, and its events stay out of that pump even though they were
    // due at once.
    EXPECT_THAT(tape.take(), ElementsAre("REWARDED displayed r1", "REWARDED revenuePaid r1"));
}

TEST_F(MediationSdkTest, ClockSteppingBackReplaysNothing) {
    initialize();
    sdk.loadRewardedAd("r1");
    // The ad is asked for at 11 and due at 12. The pumps below go to 6, 11.5 and 12, so the step
    // back neither loses the load nor moves its due time.
    sdk.pump(t - 5.0);
    sdk.pump(t + 0.5);
    EXPECT_THAT(tape.take(), IsEmpty());
    sdk.pump(t + 1.0);
    EXPECT_THAT(tape.take(), ElementsAre("REWARDED loaded r1"));
}

TEST(MediationListeners, RemovalDuringDispatchAndThrowingListenersAreSurvived) {
    Listeners<int> listeners;
    std::vector<std::string> heard;
    // Declared ahead of the listeners because the first one captures it by reference and reads it
    // when it runs, by which time add has filled it in.
    ListenerId second = 0;
    listeners.add([&](int v) {
        heard.push_back("first " + std::to_string(v));
        listeners.remove(second);
    });
    // Sits between the listeners that are checked, so "last 1" can appear only if the exception is
    // caught and the round goes on.
    listeners.add([&](int) { throw std::runtime_error("boom"); });
    second = listeners.add([&](int v) { heard.push_back("second " + std::to_string(v)); });
    const ListenerId last = listeners.add([&](int v) { heard.push_back("last " + std::to_string(v)); });

    listeners.notify(1);
    // "second" is missing already in the round in which it is removed: removal takes effect for
    // listeners whose turn has not come yet.
    EXPECT_THAT(heard, ElementsAre("first 1", "last 1"));
    EXPECT_TRUE(listeners.remove(last));
    // remove tells whether the id was still there, so repeating it is harmless. The first listener
    // also relies on that, since it removes the same id again in the second round.
    EXPECT_FALSE(listeners.remove(last));
    listeners.notify(2);
    EXPECT_THAT(heard, ElementsAre("first 1", "last 1", "first 2"));
}

TEST_F(MediationSdkTest, ViewsPayRevenueOncePerCreativeSeen) {
    initialize();
    // The first creative arrives at 11.5, so the refresh begins at 21.5 and its creative comes at
    // 22.
    patch(R"({"formats":{"banner":{"refreshSeconds":10}}})");
    sdk.createBanner("b1", AdViewPosition::BottomCenter);
    advance(0.5);
    EXPECT_THAT(tape.take(), ElementsAre("BANNER loaded b1")) << "a hidden view earns nothing";

    sdk.showBanner("b1");
    advance(0.0);
    EXPECT_THAT(tape.take(), ElementsAre("BANNER revenuePaid b1"));
    sdk.hideBanner("b1");
    sdk.showBanner("b1");
    advance(0.0);
    EXPECT_THAT(tape.take(), IsEmpty()) << "the same creative is paid once";

    advance(10.0);  // refresh starts a new load, answered after the latency
    advance(0.5);
    // The view was left visible, so the new creative pays on arrival without another showBanner.
    EXPECT_THAT(tape.take(), ElementsAre("BANNER loaded b1", "BANNER revenuePaid b1"));

    // A view shown before it has loaded is paid as its creative arrives.
    sdk.createMRec("m1", AdViewPosition::Centered);
    sdk.showMRec("m1");
    // This reaches 22.75, long before the banner's next refresh, so no banner line mixes in.
    advance(0.75);
    EXPECT_THAT(tape.take(), ElementsAre("MREC loaded m1", "MREC revenuePaid m1"));
    EXPECT_TRUE(sdk.adView(AdFormat::MRec, "m1")->visible);
}

TEST_F(MediationSdkTest, ViewsAreClickedOnlyWhileOnScreen) {
    initialize();
    sdk.createBanner("b1", AdViewPosition::TopCenter);
    advance(0.5);
    tape.take();
    // The view is loaded but has not been shown, so a click on it is refused just like one on an
    // unknown id.
    EXPECT_FALSE(sdk.clickAdView(AdFormat::Banner, "b1"));
    EXPECT_FALSE(sdk.clickAdView(AdFormat::Banner, "unknown"));
    sdk.showBanner("b1");
    EXPECT_TRUE(sdk.clickAdView(AdFormat::Banner, "b1"));
    advance(0.0);
    // The refused clicks left no line, and the payment caused by the show precedes the click that
    // came after it.
    EXPECT_THAT(tape.take(), ElementsAre("BANNER revenuePaid b1", "BANNER clicked b1"));
}

TEST_F(MediationSdkTest, CallsOnViewsThatWereNeverCreatedChangeNothing) {
    initialize();
    sdk.loadBanner("nope");
    sdk.showMRec("nope");
    advance(5.0);
    EXPECT_THAT(tape.take(), IsEmpty());
    // Loading or showing an unknown id does not create the view as a side effect.
    EXPECT_THAT(sdk.adViews(), IsEmpty());
}

TEST_F(MediationSdkTest, RecordsEveryCallWithItsArguments) {
    sdk.setHasUserConsent(true);
    sdk.setDoNotSell(false);
    sdk.initialize("key");
    sdk.createBanner("b1", AdViewPosition::BottomCenter);
    sdk.setBannerWidth("b1", 1080);
    sdk.setBannerExtraParameter("b1", "adaptive_banner", "true");
    sdk.setBannerBackgroundColor("b1", AdColor{0, 0, 0, 1});
    // Questions are recorded as well as commands, so a test that looks at the last call has to do
    // so before it asks anything else.
    sdk.isRewardedAdReady("r1");
    // Nothing has been loaded and the SDK is not up, yet the call is still recorded: the record
    // holds what was asked for, not what succeeded.
    sdk.showRewardedAd("r1", "revive");
    // Numbers, flags, positions and colours are all kept as text, so 1080 becomes "1080" and the
    // colour "0,0,0,1".
    EXPECT_THAT(sdk.calls(), ElementsAre(SdkCall{"setHasUserConsent", {"true"}},
                                         SdkCall{"setDoNotSell", {"false"}},
                                         SdkCall{"initialize", {"key"}},
                                         SdkCall{"createBanner", {"b1", "BottomCenter"}},
                                         SdkCall{"setBannerWidth", {"b1", "1080"}},
                                         SdkCall{"setBannerExtraParameter", {"b1", "adaptive_banner", "true"}},
                                         SdkCall{"setBannerBackgroundColor", {"b1", "0,0,0,1"}},
                                         SdkCall{"isRewardedAdReady", {"r1"}},
                                         SdkCall{"showRewardedAd", {"r1", "revive"}}));
    sdk.clearCalls();
    EXPECT_THAT(sdk.calls(), IsEmpty());
}

TEST_F(MediationSdkTest, SnapshotShowsFlagsViewsSlotsShowingAndRecentEvents) {
    // A history of three is shorter than the run below, so older events have to fall out.
    patch(R"({"eventHistory":3})");
    sdk.setHasUserConsent(false);
    initialize();
    sdk.createBanner("b1", AdViewPosition::TopCenter);
    sdk.setBannerExtraParameter("b1", "adaptive_banner", "true");
    loadBothFullscreenAds();
    sdk.showRewardedAd("r1", "revive");
    advance(2.0);

    const nlohmann::json snap = sdk.toJson();
    EXPECT_EQ(snap["initialized"], true);
    EXPECT_EQ(snap["sdkKey"], "key");
    EXPECT_EQ(snap["hasUserConsent"], false);
    EXPECT_TRUE(snap["doNotSell"].is_null()) << "never set is not the same as false";
    ASSERT_EQ(snap["banner"].size(), 1u);
    EXPECT_EQ(snap["banner"][0]["position"], "TopCenter");
    EXPECT_EQ(snap["banner"][0]["loaded"], true);
    EXPECT_EQ(snap["banner"][0]["extraParameters"]["adaptive_banner"], "true");
    ASSERT_EQ(snap["interstitial"].size(), 1u);
    // The interstitial is loaded and untouched, while the rewarded slot below is idle because its
    // ad left the slot when it was shown.
    EXPECT_EQ(snap["interstitial"][0]["state"], "ready");
    EXPECT_EQ(snap["rewarded"][0]["state"], "idle");
    EXPECT_EQ(snap["showing"]["format"], "rewarded");
    EXPECT_EQ(snap["showing"]["placement"], "revive");
    // The video has been on screen for 2 s of its 15.
    EXPECT_DOUBLE_EQ(snap["showing"]["countdownSeconds"].get<double>(), 13.0);
    ASSERT_EQ(snap["events"].size(), 3u) << "only the last eventHistory events are kept";
    // Events are kept oldest first: index 0 is the interstitial's loaded event, followed by the
    // two from the rewarded show.
    EXPECT_EQ(snap["events"][1]["event"], "displayed");
    EXPECT_EQ(snap["events"][2]["event"], "revenuePaid");
    EXPECT_EQ(snap["events"][2]["format"], "rewarded");
    EXPECT_EQ(snap["profile"]["eventHistory"], 3);
}

TEST(MediationSdkRandom, TheSameSeedGivesTheSameFills) {
    // Writes one character per answered load, 'L' for a fill and '-' for a failure, so a whole run
    // can be compared as a string.
    auto outcomes = [](std::uint64_t seed) {
        MediationProfile p = deterministicProfile();
        p.seed = seed;
        p.format(AdFormat::Rewarded).fillRate = 0.5;
        MediationSdk sdk(p);
        std::string seen;
        sdk.events(AdFormat::Rewarded).loaded.add([&](const AdInfo&) { seen += 'L'; });
        sdk.events(AdFormat::Rewarded).loadFailed.add([&](const std::string&, const AdError&) { seen += '-'; });
        double t = 0;
        sdk.pump(t);
        sdk.initialize("key");
        // The start-up ends at the first pump of the loop and each load is answered one round
        // later, so 40 rounds give 39 characters; the last load stays unanswered.
        for (int i = 0; i < 40; ++i) {
            t += 1.0;
            sdk.pump(t);
            // Showing and closing uses up the ad, so the next load begins with an empty slot.
            if (sdk.isRewardedAdReady("r1")) {
                sdk.showRewardedAd("r1");
                sdk.finishShowing(false);
            }
            sdk.loadRewardedAd("r1");
        }
        return seen;
    };
    const std::string first = outcomes(7);
    EXPECT_EQ(first, outcomes(7));
    // Both outcomes must occur; a string of one repeated character would make the comparison of
    // equal seeds prove nothing.
    EXPECT_NE(first.find('L'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
    EXPECT_NE(first, outcomes(8));
}

}  // namespace
}  // namespace sdk
