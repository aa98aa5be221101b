// What the analytics back ends receive, and what is remembered once per installation.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_controller.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/tovel_analysis_manager.h"
#include "game/core/my_constants.h"
#include "sdk/services/service_hub.h"
#include "tests/support/scratch_folder.h"

namespace {

// Builds an engine inside the test process and calls the analytics code directly, then looks at
// the events the service hub recorded, the marks left in the prefs and the lines of the events
// file. A run of the app is modelled by start(), and restart() saves the prefs and builds a second
// engine on the same folder, which is how once-per-installation rules are checked. MyConstants and
// the manager's instance pointer are static and outlive an engine, so the fixture resets them
// itself. Events are recorded per engine, so counts begin again at zero after a restart.
class AnalyticsEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MyConstants::ResetToInitialValues();
        start();
    }
    void TearDown() override {
        // The engine goes first, while the scratch folder it works in still exists.
        engine.reset();
        MyConstants::ResetToInitialValues();
    }

    // A run of the app on the installation in dir.
    void start() {
        // The old engine must be gone before the new one opens the same prefs file.
        engine.reset();
        // The pointer is static and would still lead to the manager of the engine just destroyed,
        // so Instance() must not find it.
        AnalyticsManager::instance = nullptr;
        engine::EngineOptions options;
        options.dataDir = dir;
        engine = std::make_unique<engine::Engine>(options);
        // Opened before the manager is used, because the marks that stop an event from being sent
        // twice are kept in the prefs.
        ASSERT_TRUE(engine->prefs().Open(dir + "/prefs.sqlite").ok);
        manager = AnalyticsManager::Instance();
    }
    void restart() {
        // start() destroys the engine, so the marks are written to disk first. Without them the
        // new run would count as a fresh installation.
        engine->prefs().Save();
        start();
    }

    // Belongs to the current engine's service, so a reference taken before restart() must not be
    // used after it.
    const std::deque<sdk::AnalyticsEvent>& events() { return sdk::ServiceHub::Of(*engine).analytics().recent(); }
    int count(const std::string& name) {
        int n = 0;
        for (const auto& e : events()) n += e.name == name;
        return n;
    }
    // Needs at least one recorded event, since back() on an empty deque is undefined.
    const sdk::AnalyticsEvent& last() { return events().back(); }

    ScratchFolder scratch{"analytics"};
    const std::string dir = scratch.path();
    std::unique_ptr<engine::Engine> engine;
    AnalyticsManager* manager = nullptr;
};

TEST_F(AnalyticsEventsTest, FirstTimeEventsAreSentOncePerInstallationAcrossARestart) {
    manager->FTF_Event_FirebaseAnalytics(AnalyticsManager::Tutorial_Started);
    manager->ButtonState("PlayButton");
    manager->FTF_Event_FirebaseAnalytics(AnalyticsManager::Tutorial_Started);
    EXPECT_EQ(count("FTF_Analysis"), 1);
    EXPECT_EQ(count("ButtonState"), 1);
    restart();
    manager->FTF_Event_FirebaseAnalytics(AnalyticsManager::Tutorial_Started);
    manager->ButtonState("PlayButton");
    // The new engine starts with no events, so 0 means that this run sent nothing. A lost mark
    // would give 1.
    EXPECT_EQ(count("FTF_Analysis"), 0);
    EXPECT_EQ(count("ButtonState"), 0);
    // The mark belongs to the single event and not to the whole group, so a different first-time
    // event still goes out after the restart.
    manager->FTF_Event_FirebaseAnalytics(AnalyticsManager::Tutorial_Ended);
    EXPECT_EQ(last().parameters.dump(), R"({"Menus_1":"Tutorial_Ended"})");
}

TEST_F(AnalyticsEventsTest, LevelStatusRemembersEachEnvironmentAndLevelAndOtherModesAlwaysSend) {
    // The environment is part of the mark's key, so it has to be set before the first call:
    // "Factory" and level 3 give Stage_StartFactory3.
    MyConstants::environmentActive = "Factory";
    manager->LevelStatus(AnalyticsManager::LEVEL_STARTED, 3);
    manager->LevelStatus(AnalyticsManager::LEVEL_STARTED, 3);
    EXPECT_EQ(count("Levels"), 1);
    EXPECT_EQ(last().backEnd, sdk::AnalyticsBackEnd::EngineAnalytics);
    EXPECT_EQ(last().parameters.dump(), R"({"LEVEL_STARTED":3})");
    EXPECT_EQ(engine->prefs().GetInt("Stage_StartFactory3"), 1);
    manager->LevelStatus(AnalyticsManager::HIGH_LEVEL_ENDED, 3);
    EXPECT_EQ(engine->prefs().GetInt("Stage_EndFactory3"), 1);
    manager->LevelStatus(AnalyticsManager::OTHER_MODES, 0);
    manager->LevelStatus(AnalyticsManager::OTHER_MODES, 0);
    EXPECT_EQ(last().parameters.dump(), R"({"OTHER_MODES":"Started"})");
    // One start, one end and two for the other modes make 4. The repeated start added nothing, and
    // the other modes are not held back.
    EXPECT_EQ(count("Levels"), 4);
    // This state sends no Levels event, so the count stays at 4.
    manager->LevelStatus(AnalyticsManager::BALL_UNLOCKED_NUMBER, 1);
    EXPECT_EQ(count("Levels"), 4);
}

TEST_F(AnalyticsEventsTest, LevelsAnalyticsNamesItsParameterAfterTheState) {
    // The start and end states send a text built from the state, environment and level, while win
    // and lost send just the level, as a string.
    const struct {
        AnalyticsManager::LevelStates state;
        const char* parameters;
    } cases[] = {{AnalyticsManager::started, R"({"started":"StageStartFactory4"})"},
                 {AnalyticsManager::ended, R"({"ended":"StageEndFactory4"})"},
                 {AnalyticsManager::win, R"({"win":"4"})"},
                 {AnalyticsManager::lost, R"({"lost":"4"})"}};
    for (const auto& c : cases) {
        manager->LevelsAnalytics("Factory", 4, c.state);
        EXPECT_EQ(last().backEnd, sdk::AnalyticsBackEnd::AnalyticsService);
        EXPECT_EQ(last().parameters.dump(), c.parameters);
    }
    const std::size_t before = events().size();
    // A state without a level event must be ignored, so the number of events stays as it was.
    manager->LevelsAnalytics("Factory", 4, AnalyticsManager::Main_Menu);
    EXPECT_EQ(events().size(), before);
}

TEST_F(AnalyticsEventsTest, EveryEventIsALineOfTheEventsFile) {
    manager->LevelsAnalytics("Beach", 2, AnalyticsManager::win);
    manager->MatchesWon();
    // The engine is still running while the file is read, so each event has to reach the disk when
    // it is sent and not at shutdown.
    std::ifstream in(dir + "/" + sdk::AnalyticsService::kFileName);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // Exactly two lines also shows that starting the engine writes no event of its own.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "Levels");
    EXPECT_EQ(lines[0]["backEnd"], "service");
    EXPECT_EQ(lines[0]["parameters"]["win"], "2");
    EXPECT_TRUE(lines[0].contains("time"));
    EXPECT_EQ(lines[1]["event"], "MatchesWon");
}

TEST_F(AnalyticsEventsTest, AFailingServiceIsLoggedAndTheGameGoesOn) {
    // An empty result means the profile was accepted. If it were refused, the service would keep
    // working and the rest would test nothing.
    ASSERT_TRUE(sdk::ServiceHub::Of(*engine).analytics().applyProfile({{"serviceFailing", true}}).empty());
    EXPECT_NO_THROW(manager->LevelsAnalytics("Factory", 1, AnalyticsManager::win));
    // The failed event is not recorded either, so the count stays at 0.
    EXPECT_EQ(count("Levels"), 0);
    // The engine analytics is a different back end.
    manager->MatchesLoss();
    EXPECT_EQ(count("MatchesLoss"), 1);
}

TEST_F(AnalyticsEventsTest, AdEventsFollowTheBackEndAndTheSwitch) {
    auto* analysis = engine->world().CreateObject("AdObject")->AddComponent<TovelAnalysisManager>();
    const struct {
        TovelAnalysisManager::AnalyticsType type;
        bool send;
        const char* event;  // "" = nothing sent
    } cases[] = {{TovelAnalysisManager::AnalyticsService, true, "ad_interstitial"},
                 {TovelAnalysisManager::EngineAnalytics, true, "Ads_Analysis"},
                 {TovelAnalysisManager::NoAnalytics, true, ""},
                 {TovelAnalysisManager::OtherBackEnd, true, ""},
                 {TovelAnalysisManager::AnalyticsService, false, ""}};
    for (const auto& c : cases) {
        analysis->analyticsType = c.type;
        analysis->sendAnalytics = c.send;
        // A running total is compared before and after the call, so events left by earlier cases
        // do not matter.
        const std::size_t before = sdk::ServiceHub::Of(*engine).analytics().total();
        analysis->AdAnalysis("ad_interstitial");
        const std::size_t sent = sdk::ServiceHub::Of(*engine).analytics().total() - before;
        EXPECT_EQ(sent, std::string(c.event).empty() ? 0u : 1u) << c.type << " " << c.send;
        // When nothing was sent, last() would return an event of an earlier case, so the name is
        // checked only after a send.
        if (sent) {
            EXPECT_EQ(last().name, c.event);
        }
    }
    // The last case left sending switched off, so both settings are put back before the paid
    // event.
    analysis->analyticsType = TovelAnalysisManager::AnalyticsService;
    analysis->sendAnalytics = true;
    analysis->PaidAdAnalytics("INTER", sdk::AdInfo{"net", "unit", sdk::AdFormat::Interstitial, "", 0.5, "exact"}, "US");
    EXPECT_EQ(last().name, "paid_ad_impressions_new");
    // The format text comes from the first argument, "INTER", and not from the AdInfo. The keys
    // are not in alphabetical order, so comparing the dump also fixes the order in which they are
    // added.
    EXPECT_EQ(last().parameters.dump(),
              R"({"ad_platform":"AppLovin","ad_source":"net","ad_unit_name":"unit","ad_format":"INTER","value":0.5,"currency":"USD"})");
}

}  // namespace
