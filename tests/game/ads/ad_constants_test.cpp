/*
 * Checks the stored flags and small helpers behind advertising: whether ads and the rating prompt
 * are wanted, session counting, network state, text colouring and consent. The functions under
 * test take no engine, yet they act on the preferences and platform of the fixture's engine, so a
 * test sets those and then asks.
 */
#include "game/ads/ad_constants.h"

#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"

namespace {

class AdConstantsTest : public ::testing::Test {
protected:
    engine::Engine engine;
};

TEST_F(AdConstantsTest, AdsAreOnOnlyWhileTheKeyIsMissingOrOne) {
    EXPECT_TRUE(AdConstants::shouldDisplayAds());
    EXPECT_FALSE(engine.prefs().HasKey("ADS_KEY"));  // reading never writes
    for (int stored : {0, 2, -1}) {
        engine.prefs().SetInt("ADS_KEY", stored);
        EXPECT_FALSE(AdConstants::shouldDisplayAds()) << stored;
    }
    AdConstants::EnableAds();
    EXPECT_TRUE(AdConstants::shouldDisplayAds());
    AdConstants::disableAds();
    // The default of -5 would show if the key were missing, so this proves that a 0 was stored.
    EXPECT_EQ(engine.prefs().GetInt("ADS_KEY", -5), 0);
    EXPECT_EQ(engine.prefs().pendingWrites(), 0u);  // saved at once
}

TEST_F(AdConstantsTest, RatingPromptStaysWantedUntilThePlayerRated) {
    EXPECT_TRUE(AdConstants::shouldDisplayRateMenu());
    AdConstants::userHasRatedApp();
    EXPECT_FALSE(AdConstants::shouldDisplayRateMenu());
    EXPECT_EQ(engine.prefs().GetInt("RATE_KEY", -5), 0);
    EXPECT_EQ(engine.prefs().pendingWrites(), 0u);
}

TEST_F(AdConstantsTest, GameSessionCountsUpFromZero) {
    // No count is stored yet, and a missing key reads as 0.
    EXPECT_EQ(AdConstants::getGameSession(), 0);
    AdConstants::CountGameSession();
    EXPECT_EQ(AdConstants::getGameSession(), 1);
    AdConstants::CountGameSession();
    EXPECT_EQ(engine.prefs().GetInt("GameSession"), 2);
}

TEST_F(AdConstantsTest, FirstAppOpenFollowsTheSessionSpacing) {
    struct Case {
        int spacing, sessions;
        bool expected;
    };
    // With a positive spacing the answer is true when the session count is a multiple of it: 4
    // with 2 passes, 3 with 2 fails. A spacing of 0 has no remainder to take, so it has its own
    // answers: true at 0 sessions, false at 3.
    const Case cases[] = {{0, 0, true}, {0, 3, false}, {-1, 5, true}, {2, 4, true}, {2, 3, false}, {3, 0, true}};
    for (const Case& c : cases) {
        // A static value, so the fixture's new engine does not reset it; every case sets it anew.
        AdConstants::firstAppOpenSession = c.spacing;
        engine.prefs().SetInt("GameSession", c.sessions);
        EXPECT_EQ(AdConstants::CanShowFirstAppOpen(), c.expected) << c.spacing << " / " << c.sessions;
    }
}

TEST_F(AdConstantsTest, InternetCountsCarrierAndLocalNetworks) {
    struct Case {
        engine::NetworkReachability reach;
        bool expected;
    };
    const Case cases[] = {{engine::NetworkReachability::NotReachable, false},
                          {engine::NetworkReachability::ReachableViaCarrierDataNetwork, true},
                          {engine::NetworkReachability::ReachableViaLocalAreaNetwork, true}};
    for (const Case& c : cases) {
        engine.platform().reachability = c.reach;
        EXPECT_EQ(AdConstants::GetInternetStatus(), c.expected) << static_cast<int>(c.reach);
        EXPECT_EQ(AdConstants::isInternetReachable(), c.expected);
    }
}

TEST_F(AdConstantsTest, ColorizePutsBoldInsideTheColour) {
    EXPECT_EQ(AdConstants::Colorize("Fetched", "Green", true), "<color=Green><b>Fetched</b></color>");
    EXPECT_EQ(AdConstants::Colorize("Local JSON", "Red", false), "<color=Red>Local JSON</color>");
}

TEST_F(AdConstantsTest, ConsentIsGivenOnlyByAStoredYes) {
    EXPECT_FALSE(AdConstants::hasUserGivenConsent());
    // A stored 0 must read the same as no answer at all.
    engine.prefs().SetInt(AdConstants::kUserConsentKey, 0);
    EXPECT_FALSE(AdConstants::hasUserGivenConsent());
    engine.prefs().SetInt(AdConstants::kUserConsentKey, 1);
    EXPECT_TRUE(AdConstants::hasUserGivenConsent());
}

}  // namespace
