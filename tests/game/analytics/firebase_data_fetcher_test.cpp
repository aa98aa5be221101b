// The remote switches: which remote key reaches which variable and field.
#include <gtest/gtest.h>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/analytics/firebase_data_fetcher.h"
#include "sdk/services/service_hub.h"

namespace {

using OrderedJson = nlohmann::ordered_json;
using V = RemoteConfigVariable;

// The fetcher is added before a test sets any remote values. That works because its own first
// fetch waits ten seconds of engine time, which leaves room to call serve() first.
class FirebaseDataFetcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        MyConstants::ResetToInitialValues();
        fetcher = engine.world().CreateObject("Fetcher")->AddComponent<FirebaseDataFetcher>();
        fetcher->remoteConfigVariables = FirebaseDataFetcher::DefaultVariables();
    }
    void TearDown() override { MyConstants::ResetToInitialValues(); }

    // The remote values as the service lists them; the fetch runs its whole launch chain.
    void serve(const OrderedJson& values, const char* outcome = "success") {
        // An empty result means that the profile was accepted. The latency of 0.1 s is why
        // stepping 0.3 s is enough for a fetch to finish.
        ASSERT_TRUE(hub().remoteConfig().applyProfile(OrderedJson{{"latencySeconds", 0.1}, {"fetchOutcome", outcome}, {"values", values}}).empty());
    }
    sdk::ServiceHub& hub() { return sdk::ServiceHub::Of(engine); }
    // Returns a reference into the fetcher's list, so it must not be held across an assignment to
    // that list. A missing name throws and fails the test instead of reading past the end.
    const V& variable(V::FetchVariableName name) {
        for (const V& v : fetcher->remoteConfigVariables)
            if (v.fetchVariableName == name) return v;
        throw std::runtime_error("no such variable");
    }

    engine::Engine engine;
    FirebaseDataFetcher* fetcher = nullptr;
};

TEST_F(FirebaseDataFetcherTest, NothingIsFetchedBeforeTenSecondsAndTheDefaultsHoldMeanwhile) {
    serve({{"Gameplay_Settings", {{"gameover_Ad_AfterLevelNumber", 5}}}});
    engine.StepSeconds(9.5);
    EXPECT_EQ(MyConstants::gameover_Ad_AfterLevelNumber, 2);
    EXPECT_TRUE(fetcher->isNewModeSelectionPopupShow);
    EXPECT_TRUE(fetcher->GameSoundMute);
    // Brings the clock to 11 s, past both the ten-second wait and the service's latency.
    engine.StepSeconds(1.5);
    EXPECT_EQ(MyConstants::gameover_Ad_AfterLevelNumber, 5);
}

TEST_F(FirebaseDataFetcherTest, GameplaySettingsWithOnlyLevelFiveSetsTheLevelAndClearsTheAppOpenFlag) {
    // Set beforehand so that the clearing can be seen: the served values hold no boolean, yet the
    // flag must end up false.
    fetcher->isAppOpenAdOnBecomeActive = true;
    serve({{"Gameplay_Settings", {{"gameover_Ad_AfterLevelNumber", 5}}}});
    engine.StepSeconds(11.0);
    EXPECT_EQ(MyConstants::gameover_Ad_AfterLevelNumber, 5);
    EXPECT_FALSE(fetcher->isAppOpenAdOnBecomeActive);
    EXPECT_TRUE(variable(V::Gameplay_Settings).isSynced);
    EXPECT_EQ(fetcher->getJasonRemoteConfigValue(V::Gameplay_Settings), R"({"gameover_Ad_AfterLevelNumber":5})");
}

// Each boolean that finds a variable overwrites all three flags, so order matters; the ordered
// JSON keeps the keys as written. In "mute last" the popup's true is followed by false, and all
// three end false.
TEST_F(FirebaseDataFetcherTest, KeysMatchVariablesBySubstringAndTheLastBooleanDecidesAllThreeFlags) {
    const struct {
        const char* name;
        OrderedJson values;
        bool flags;
        bool soundSynced, gameplaySynced;
    } cases[] = {
        // "Game" is part of both GameSoundMute and Gameplay_Settings: the first in the list takes it.
        {"common first word", {{"Game", false}}, false, true, false},
        {"no variable", {{"Unrelated_Key", false}}, true, false, false},
        {"mute last", {{"isNewModeSelectionPopupShow", true}, {"GameSoundMute", false}}, false, true, false},
        {"popup last", {{"GameSoundMute", false}, {"isNewModeSelectionPopupShow", true}}, true, true, false},
    };
    for (const auto& c : cases) {
        // Fresh variables drop the isSynced marks of the previous case, and the flags start as
        // true so that "no variable" can show them untouched.
        fetcher->remoteConfigVariables = FirebaseDataFetcher::DefaultVariables();
        fetcher->isAppOpenAdOnBecomeActive = fetcher->isNewModeSelectionPopupShow = fetcher->GameSoundMute = true;
        serve(c.values);
        // Called directly instead of waiting. The four cases take 1.2 s together, so the automatic
        // fetch at ten seconds does not interfere.
        fetcher->FetchFireBase();
        engine.StepSeconds(0.3);
        EXPECT_EQ(fetcher->GameSoundMute, c.flags) << c.name;
        EXPECT_EQ(fetcher->isNewModeSelectionPopupShow, c.flags) << c.name;
        EXPECT_EQ(fetcher->isAppOpenAdOnBecomeActive, c.flags) << c.name;
        EXPECT_EQ(variable(V::GameSoundMute).isSynced, c.soundSynced) << c.name;
        EXPECT_EQ(variable(V::Gameplay_Settings).isSynced, c.gameplaySynced) << c.name;
    }
}

TEST_F(FirebaseDataFetcherTest, AFailedFetchOrABadJsonLeavesTheValuesAndIsSurvived) {
    serve({{"GameSoundMute", false}}, "error");
    fetcher->FetchFireBase();
    engine.StepSeconds(0.3);
    EXPECT_TRUE(fetcher->GameSoundMute);
    // A JSON text that does not parse stops the copying; what came before stays.
    serve({{"GameSoundMute", false}, {"Gameplay_Settings", "{broken"}, {"isNewModeSelectionPopupShow", true}});
    fetcher->FetchFireBase();
    engine.StepSeconds(0.3);
    // The mute key came before the broken text and was applied. Had copying gone on, the popup's
    // true would have set this flag again.
    EXPECT_FALSE(fetcher->GameSoundMute);
    EXPECT_EQ(MyConstants::gameover_Ad_AfterLevelNumber, 2);
    EXPECT_FALSE(variable(V::isNewModeSelectionPopupShow).isSynced);
}

TEST_F(FirebaseDataFetcherTest, UnavailableDependenciesFetchNothing) {
    ASSERT_TRUE(hub().remoteConfig().applyProfile(OrderedJson{{"dependencies", "UnavailableMissing"},
                                                       {"values", {{"Gameplay_Settings", {{"gameover_Ad_AfterLevelNumber", 9}}}}}})
                    .empty());
    // Well past the ten-second wait, so a 9 would have arrived by now if the dependencies had not
    // held the fetch back.
    engine.StepSeconds(12.0);
    EXPECT_EQ(fetcher->dependencyStatus, "UnavailableMissing");
    EXPECT_EQ(MyConstants::gameover_Ad_AfterLevelNumber, 2);
}

}  // namespace
