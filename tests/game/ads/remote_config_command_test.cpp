// The driver's remote-config profile reaches the game's remote switches in the order its line
// wrote the values: a key that matches several switches lets the last one decide.
#include <gtest/gtest.h>

#include <string>

#include "engine/automation/driver.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/ads/service_commands.h"
#include "game/analytics/firebase_data_fetcher.h"
#include "game/core/my_constants.h"

namespace {

// Sends a profile through the automation driver as a line of text, lets the fetcher collect it and
// checks the switches it sets. Some of these are static, so they are reset before and after each
// test.
class RemoteConfigCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        MyConstants::ResetToInitialValues();
        AddServiceCommands(engine, driver());
        fetcher = engine.world().CreateObject("Fetcher")->AddComponent<FirebaseDataFetcher>();
        fetcher->remoteConfigVariables = FirebaseDataFetcher::DefaultVariables();
    }
    void TearDown() override { MyConstants::ResetToInitialValues(); }

    engine::AutomationDriver& driver() { return *engine.module<engine::AutomationDriver>(); }
    // A profile line with the values as written, then the fetch it serves.
    void serveAndFetch(const std::string& values) {
        // The line is put together as text so that the order of the keys survives. An object type
        // that sorts its keys would place GameSoundMute first in both cases of the flag test and
        // make them identical.
        const std::string line =
            R"({"cmd":"remote_config","profile":{"latencySeconds":0.1,"fetchOutcome":"success","values":)" + values + "}}";
        const engine::Json answer = engine::Json::parse(driver().HandleLine(line));
        ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
        fetcher->FetchFireBase();
        // Longer than the profile's 0.1 s latency, so the fetched values have arrived when the
        // caller checks them.
        engine.StepSeconds(0.3);
    }

    engine::Engine engine;
    FirebaseDataFetcher* fetcher = nullptr;
};

TEST_F(RemoteConfigCommandTest, TheLastValueWrittenDecidesTheSharedFlags) {
    const struct {
        const char* name;
        const char* values;
        bool flags;
    } cases[] = {
        {"mute last", R"({"isNewModeSelectionPopupShow":true,"GameSoundMute":false})", false},
        {"popup last", R"({"GameSoundMute":false,"isNewModeSelectionPopupShow":true})", true},
    };
    for (const auto& c : cases) {
        fetcher->remoteConfigVariables = FirebaseDataFetcher::DefaultVariables();
        // The flags start at the opposite of the expected value, so one that the fetch leaves
        // alone fails the check. isAppOpenAdOnBecomeActive appears in neither profile and still
        // has to follow the last value.
        fetcher->isAppOpenAdOnBecomeActive = fetcher->isNewModeSelectionPopupShow = fetcher->GameSoundMute = !c.flags;
        serveAndFetch(c.values);
        EXPECT_EQ(fetcher->GameSoundMute, c.flags) << c.name;
        EXPECT_EQ(fetcher->isNewModeSelectionPopupShow, c.flags) << c.name;
        EXPECT_EQ(fetcher->isAppOpenAdOnBecomeActive, c.flags) << c.name;
    }
}

TEST_F(RemoteConfigCommandTest, AJsonValueReachesTheGameAsWritten) {
    serveAndFetch(R"({"Gameplay_Settings":{"gameover_Ad_AfterLevelNumber":4,"Is_AppOpenAdOnBecomeActive":true}})");
    // The nested object comes back as text, with its key order and compact form intact, and the
    // number inside it also reaches the game's constant.
    EXPECT_EQ(fetcher->getJasonRemoteConfigValue(RemoteConfigVariable::Gameplay_Settings),
              R"({"gameover_Ad_AfterLevelNumber":4,"Is_AppOpenAdOnBecomeActive":true})");
    EXPECT_EQ(MyConstants::gameover_Ad_AfterLevelNumber, 4);
}

}  // namespace
