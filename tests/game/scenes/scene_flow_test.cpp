// The real binary, played through the automation driver: splash, menu, a level and home again.
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_script.h"
#include "tests/support/scratch_folder.h"

namespace {

using Json = nlohmann::json;

// gtest builds a new fixture for each test, so the two tests use separate ScratchFolder objects,
// while several runs inside one test share a folder.
class SceneFlowTest : public ::testing::Test {
protected:
    // Sends the requests, one per line, as a player who has answered the privacy question
    // already, and returns the answers in order.
    std::vector<Json> run(const std::vector<Json>& requests) {
        // Each call passes the same dir, which is how a later run finds what an earlier one
        // stored. Only the first entry of ReturningPlayer() is taken, joined by the entry that
        // turns off the play interstitial.
        return game_script::Run(dir, {game_script::ReturningPlayer()[0], game_script::WithoutPlayInterstitial()}, requests);
    }

    // Indexing the map with a name the answer lacks yields false, so EXPECT_FALSE on a panel says
    // it is not open, not that it is registered. The comparison with kRegistryOrder covers
    // registration.
    static std::map<std::string, bool> panels(const Json& answer) {
        std::map<std::string, bool> open;
        for (const Json& p : answer.at("panels")) open[p.at("name")] = p.at("open");
        return open;
    }
    // Keeps the order of the answer, which the map from panels() loses by sorting on the name.
    static std::vector<std::string> panelOrder(const Json& answer) {
        std::vector<std::string> names;
        for (const Json& p : answer.at("panels")) names.push_back(p.at("name"));
        return names;
    }
    static Json step(double seconds) { return {{"cmd", "step"}, {"seconds", seconds}}; }
    static Json click(const std::string& path) { return {{"cmd", "click"}, {"path", path}}; }

    // Must stay declared above dir: members are initialised in declaration order, and dir is read
    // from scratch.path().
    ScratchFolder scratch{"flow", ScratchFolder::Start::Absent};
    std::string dir = scratch.path();
};

// Compared as a whole vector, so a panel that is added, removed, renamed or moved in the registry
// needs the same change here.
const std::vector<std::string> kRegistryOrder = {
    "main_menu",         "BottomBarPanel",          "loading",           "level_selection",
    "episode_selection", "hud_bar",                 "pause_panel",       "ball_selection",
    "level_complete",    "level_complete_daily",    "level_complete_tutorial", "tennis_ball_panel",
    "level_fail",        "bonus_level",             "bonus_level_watchad", "bonus_level_taptoshoot",
    "bonus_level_gave_reward", "leaderboard_popup", "spinner_popup",     "scratcher_popup",
    "multiplayer_popup", "multiplayer_play_panel",  "NewModeUnlock",     "FreeCoinsPanel",
    "BallPowerPanel",
};

TEST_F(SceneFlowTest, SplashMenuALevelAndHome) {
    // The number behind each request is the index of its answer in a. A request put in the middle
    // shifts the later ones, so the numbers and the a[n] checks below have to move with it.
    const std::vector<Json> a = run({
        {{"cmd", "scene"}},                                                        // 0
        step(0.5),                                                                 // 1
        {{"cmd", "prefs_dump"}},                                                   // 2
        step(3.0),                                                                 // 3
        {{"cmd", "scene"}},                                                        // 4
        {{"cmd", "panels"}},                                                       // 5
        step(0.2),                                                                 // 6
        {{"cmd", "prefs_get"}, {"key", "SoundManager"}},                           // 7
        click("PersistentUI/main_menu/PlayButton"),                                // 8
        step(2.2),                                                                 // 9: its interstitial
        click("PersistentUI/episode_selection/Card/PlayButton"),                   // 10
        step(0.5),                                                                 // 11
        click("PersistentUI/level_selection/Card/List/Content/Level1"),            // 12
        step(2.0),                                                                 // 13
        {{"cmd", "scene"}},                                                        // 14
        {{"cmd", "panels"}},                                                       // 15
        {{"cmd", "get"}, {"component", "GameManager"}, {"field", "ballsleft"}},    // 16
        {{"cmd", "static_get"}, {"name", "MyConstants.environmentActive"}},        // 17
        {{"cmd", "prefs_get"}, {"key", "menuTutorial"}},                           // 18
        click("PersistentUI/hud_bar/PauseButton"),                                 // 19
        step(0.5),                                                                 // 20
        {{"cmd", "panels"}},                                                       // 21
        click("PersistentUI/pause_panel/ButtonContainer/HomeButton"),              // 22
        step(1.0),                                                                 // 23
        {{"cmd", "scene"}},                                                        // 24
        {{"cmd", "panels"}},                                                       // 25
        {{"cmd", "prefs_set"}, {"key", "TotalScoreCounter"}, {"value", 450}},      // 26
        {{"cmd", "static_get"}, {"name", "UI_Manager.instance"}},                  // 27
        {{"cmd", "static_get"}, {"name", "SoundManager.instance"}},                // 28
    });
    // 29 requests give 30 answers: one each, in order, and one more at the end. The check is fatal
    // because the lines below index as far as a[28].
    ASSERT_EQ(a.size(), 30u);
    // Covers every answer, the extra last one included, and prints the index with the whole
    // answer, so a click that failed is named before the checks that depend on it.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].at("ok").get<bool>()) << i << ": " << a[i].dump();

    // Asked before any step, so the splash scene is still up.
    EXPECT_EQ(a[0]["name"], "1-Splash");
    // Dumped half a second in, while the player's progress is untouched: these are starting
    // values, written without a visit to the menu. The score of 0 is also the baseline for the 450
    // stored later.
    const Json& prefs = a[2]["prefs"];
    EXPECT_EQ(prefs["TutorialDone"], "No");
    EXPECT_EQ(prefs["LevelManagerForFactory"], 1);
    EXPECT_EQ(prefs["TotalScoreCounter"], 0);

    // By now 0.5 + 3.0 seconds have been stepped, enough for the splash to hand over to the menu.
    EXPECT_EQ(a[4]["name"], "2-Main");
    EXPECT_EQ(panelOrder(a[5]), kRegistryOrder);
    auto menu = panels(a[5]);
    EXPECT_TRUE(menu["main_menu"]);
    EXPECT_TRUE(menu["BottomBarPanel"]);
    EXPECT_FALSE(menu["hud_bar"]);
    EXPECT_FALSE(menu["loading"]);
    EXPECT_EQ(a[7]["value"], "ON");

    EXPECT_EQ(a[14]["name"], "3-Gameplay");
    // Read two seconds after Level1 was clicked, so both the scene load and the building of the
    // level must fit into that step.
    auto levelPanels = panels(a[15]);
    EXPECT_FALSE(levelPanels["main_menu"]);
    EXPECT_FALSE(levelPanels["BottomBarPanel"]);
    EXPECT_TRUE(levelPanels["hud_bar"]);
    EXPECT_FALSE(levelPanels["loading"]) << "the built level hides the overlay";
    // A lower bound, so the level may hand out more balls without breaking the test.
    EXPECT_GE(a[16]["value"].get<int>(), 4);
    EXPECT_EQ(a[17]["value"], "Factory");
    EXPECT_EQ(a[18]["value"], 1);

    // Half a second after the pause click; the HomeButton click that follows needs this panel
    // open.
    EXPECT_TRUE(panels(a[21])["pause_panel"]);
    EXPECT_EQ(a[24]["name"], "2-Main");
    auto home = panels(a[25]);
    EXPECT_TRUE(home["main_menu"]);
    EXPECT_TRUE(home["BottomBarPanel"]);
    EXPECT_FALSE(home["pause_panel"]);
    // Asked after the way through splash, menu, level and menu again. The value is the name of the
    // object that holds the instance, so a registry lost in one of the loads would not answer with
    // it.
    EXPECT_EQ(a[27]["value"], "PersistentUI") << "the registry survived every load";
    EXPECT_EQ(a[28]["value"], "PersistentUI");

    // A second run keeps what the first one stored.
    const std::vector<Json> again = run({step(4.0), {{"cmd", "scene"}}, {{"cmd", "prefs_dump"}}});
    // Three requests and the extra last answer. The single step of 4.0 seconds covers the splash,
    // which took at most 3.5 in the first run.
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[1]["name"], "2-Main");
    // The first run set 450 by request 26, after starting from 0, so this value can only have come
    // through the shared folder.
    EXPECT_EQ(again[2]["prefs"]["TotalScoreCounter"], 450);
    EXPECT_EQ(again[2]["prefs"]["menuTutorial"], 1);
    EXPECT_EQ(again[2]["prefs"]["Ball0"], 1);
}

// The menu's match button goes through the stake into the match, which leads home through its
// pause card.
TEST_F(SceneFlowTest, MatchLeadsBackHomeThroughPause) {
    // The score is set before the menu is reached, so the stake popup opens with 1000 to draw on.
    // No step is requested between opening the popup and pressing its PlayButton, so the button
    // has to take a click straight away.
    const std::vector<Json> a = run({
        {{"cmd", "prefs_set"}, {"key", "TotalScoreCounter"}, {"value", 1000}, {"type", "int"}},
        step(4.0),
        click("PersistentUI/BottomBarPanel/MultiplayerButton"),
        click("PersistentUI/multiplayer_popup/Card/PlayButton"),
        step(10.0),
        {{"cmd", "scene"}},
        {{"cmd", "panels"}},
        click("MatchCanvas/Hud/PauseButton"),
        click("MatchCanvas/PausePanel/Card/QuitButton"),
        step(1.0),
        {{"cmd", "scene"}},
        {{"cmd", "panels"}},
    });
    // Twelve requests and the extra last answer.
    ASSERT_EQ(a.size(), 13u);
    // Only the clicks that matter most are checked for ok here; if the first one, on the bottom
    // bar, fails, the popup's button has nothing to open it.
    EXPECT_TRUE(a[3]["ok"].get<bool>()) << a[3].dump();
    EXPECT_EQ(a[5]["name"], "4-MultiplayerMode");
    EXPECT_FALSE(panels(a[6])["main_menu"]);
    EXPECT_FALSE(panels(a[6])["hud_bar"]) << "the level's bar stays off the match";
    EXPECT_FALSE(panels(a[6])["multiplayer_popup"]);
    EXPECT_TRUE(a[7]["ok"].get<bool>()) << a[7].dump();
    EXPECT_TRUE(a[8]["ok"].get<bool>()) << a[8].dump();
    // One second after QuitButton, which has to be enough for the menu scene to load again.
    EXPECT_EQ(a[10]["name"], "2-Main");
    EXPECT_TRUE(panels(a[11])["main_menu"]);
}

}  // namespace
