// The mobile-ads SDK beside the mediation: its own start-up and the consent form.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sdk/mediation/mediation_sdk.h"

namespace {

// consentFailure names the step that is to fail: "update", "load" or "show". The short latencies
// keep the pumping loops small.
sdk::MediationSdk quickSdk(const std::string& consentFailure = "") {
    sdk::MediationProfile p;
    p.initLatencySeconds = 0.1;
    p.consentFailure = consentFailure;
    p.consentFormSeconds = 1.0;
    p.consentFormAnswer = false;
    for (sdk::AdFormat f : sdk::kAdFormats) p.format(f).loadLatencySeconds = 0.1;
    return sdk::MediationSdk(p);
}

// Starts again from zero on every call, so a second run first repeats old times and gets further
// only if until is later. Steps of 0.05 are not exact in a double, so the last pump may fall
// slightly short.
void run(sdk::MediationSdk& s, double until) {
    for (double t = 0.0; t <= until; t += 0.05) s.pump(t);
}

TEST(MobileAdsTest, ItsFormatsLoadOnlyAfterItsOwnStartUp) {
    sdk::MediationSdk s = quickSdk();
    std::vector<std::string> failed;
    s.events(sdk::AdFormat::AppOpen).loadFailed.add(
        [&](const std::string&, const sdk::AdError& e) { failed.push_back(e.name()); });
    s.initialize("key");
    run(s, 0.5);
    // The mediation has finished its start-up by now, but app-open ads wait for the mobile-ads
    // start-up, which nobody has asked for yet.
    s.loadAppOpenAd("a");
    run(s, 1.0);
    EXPECT_EQ(failed, (std::vector<std::string>{"NOT_INITIALIZED"})) << "the mediation's start-up is not its own";
    int answered = 0;
    s.onMobileAdsInitialized().add([&](const bool&) { ++answered; });
    s.initializeMobileAds();
    s.initializeMobileAds();
    for (double t = 1.0; t <= 1.5; t += 0.05) s.pump(t);
    EXPECT_EQ(answered, 1) << "one start-up, one answer";
    // A caller that comes after the start-up still hears it.
    int late = 0;
    s.onMobileAdsInitialized().add([&](const bool&) { ++late; });
    // The start-up is long over, so this call only queues another answer, which the next pump
    // delivers.
    s.initializeMobileAds();
    s.pump(1.5);
    EXPECT_EQ(late, 1);
    s.loadTieredInterstitial("t1");
    for (double t = 1.5; t <= 2.0; t += 0.05) s.pump(t);
    EXPECT_TRUE(s.isTieredInterstitialReady("t1"));
    s.showTieredInterstitial("t1");
    ASSERT_TRUE(s.showing().has_value());
    EXPECT_EQ(s.showing()->format, sdk::AdFormat::TieredInterstitial);
}

TEST(MobileAdsTest, TheConsentFormAnswersWithThePersonsChoiceOrTheFailingStep) {
    for (const std::string step : {"", "update", "load", "show"}) {
        sdk::MediationSdk s = quickSdk(step);
        std::vector<std::string> answers;
        // Reduces an error text to one word, so the test does not depend on its wording.
        auto note = [&](const std::string& result, const std::string& error) {
            answers.push_back(error.empty() ? result : "error");
        };
        // The three steps are requested back to back, without waiting for their answers.
        s.requestConsentInfoUpdate(note);
        s.loadConsentForm(note);
        s.showConsentForm(note);
        // Half a second is less than the form's 1 s, so the form is still open to be answered by
        // hand.
        run(s, 0.5);
        if (step.empty()) {
            EXPECT_TRUE(s.consentFormShowing());
            // The profile would answer false, so "consent" can come only from this call.
            EXPECT_TRUE(s.answerConsentForm(true));
            run(s, 0.6);
            EXPECT_EQ(answers.back(), "consent");
            EXPECT_EQ(s.consentFormAnswer(), true);
        } else {
            EXPECT_EQ(std::count(answers.begin(), answers.end(), "error"), 1) << step;
        }
    }
}

TEST(MobileAdsTest, AFormLeftAloneIsAnsweredAsTheProfileSays) {
    sdk::MediationSdk s = quickSdk();
    std::string answer;
    s.showConsentForm([&](const std::string& result, const std::string&) { answer = result; });
    // Goes past the 1 s after which the form takes the profile's answer, false.
    run(s, 1.5);
    EXPECT_EQ(answer, "no consent");
    EXPECT_FALSE(s.consentFormShowing());
}

}  // namespace
