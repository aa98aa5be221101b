// The real binary, played by clicks and swipes: the no-internet popup stops throws until the
// network is back and RETRY is pressed, and a remote "gameover_Ad_AfterLevelNumber" moves the
// completion at which the level-complete screen starts its interstitials.
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_script.h"
#include "tests/support/scratch_folder.h"

namespace {

using Json = nlohmann::json;

// Each test writes a list of JSON commands, plays it in the real program in one go and reads the
// answers afterwards by position. No step can therefore depend on an earlier answer; comparisons
// are made once the run is over.
class ConnectivityAndRemoteBinaryTest : public ::testing::Test {
protected:
    // A returning player; the play buttons' own interstitial off, the level-complete one kept on
    // screen until closed, so that it can be seen.
    std::vector<Json> run(const std::vector<Json>& requests, const std::string& extraArgs = "") {
        std::vector<Json> preparation = game_script::ReturningPlayer();
        preparation.push_back(game_script::AdsProfile(
            {{"tiered_interstitial", {{"fillRate", 0}}}, {"interstitial", {{"fillRate", 1}, {"viewer", {{"action", "none"}}}}}}));
        // The answers cover the requests and the closing quit, not the preparation, so answer i
        // belongs to request i.
        return game_script::Run(dir, preparation, requests, extraArgs);
    }
    static Json step(double seconds) { return {{"cmd", "step"}, {"seconds", seconds}}; }
    static Json click(const std::string& path) { return {{"cmd", "click"}, {"path", path}}; }
    static Json get(const char* component, const char* field) {
        return {{"cmd", "get"}, {"component", component}, {"field", field}};
    }
    // Up the screen from the ready ball, as a player throws.
    static Json throwBall() { return {{"cmd", "swipe"}, {"from", {540, 300}}, {"to", {540, 900}}, {"seconds", 0.15}}; }
    // Plays from the menu through episode and level selection into level 1. The waits let each
    // screen come up before the next click; a click that misses is answered without ok and turns
    // up in firstFault.
    static std::vector<Json> intoALevel(int completedBefore) {
        return {{{"cmd", "prefs_set"}, {"key", "TutorialDone"}, {"value", "Yes"}, {"type", "string"}},
                step(3.7),
                click("PersistentUI/main_menu/PlayButton"),
                step(1.0),
                click("PersistentUI/episode_selection/Card/PlayButton"),
                step(0.5),
                click("PersistentUI/level_selection/Card/List/Content/Level1"),
                step(3.0),
                // The completions so far, once past the menu's rating prompt that they would bring.
                {{"cmd", "prefs_set"}, {"key", "LevelCompleteCounter"}, {"value", completedBefore}, {"type", "int"}}};
    }
    static void append(std::vector<Json>& to, const std::vector<Json>& more) { to.insert(to.end(), more.begin(), more.end()); }
    // Describes the first command that failed, with its index, request and answer, or returns an
    // empty string when none did. An answer without an "ok" field counts as failed. The one answer
    // beyond the requests belongs to the quit, which has no request to print.
    static std::string firstFault(const std::vector<Json>& answers, const std::vector<Json>& requests) {
        for (std::size_t i = 0; i < answers.size(); ++i)
            if (!answers[i].value("ok", false))
                return std::to_string(i) + ": " + (i < requests.size() ? requests[i].dump() : "quit") + " -> " + answers[i].dump();
        return {};
    }

    // Must stay declared before dir, which is initialised from its path; members are constructed
    // in the order of declaration.
    ScratchFolder scratch{"connectivity"};
    std::string dir = scratch.path();
};

TEST_F(ConnectivityAndRemoteBinaryTest, OfflineAThrowIsRefusedUntilOnlineAndRetry) {
    std::vector<Json> script = intoALevel(0);
    // Index of the first request appended below. intoALevel gives nine, so n is 9 and the popup
    // query marked n+3 is answer 12. Inserting a request in the list shifts the indices after it,
    // in the marks and in the checks.
    const std::size_t n = script.size();
    append(script, {get("GameManager", "ballsleft"),                                         // n
                    {{"cmd", "network"}, {"online", false}},
                    step(5.5),
                    get("InternetConnectivityManager", "popupShown"),                       // n+3
                    {{"cmd", "panels"}},
                    throwBall(),
                    step(1.0),
                    get("GameManager", "ballsleft"),                                         // n+7
                    {{"cmd", "network"}, {"online", true}},
                    click("NoInternetCanvas/NoInternetPopup/Card/RetryButton"),
                    step(0.5),
                    get("InternetConnectivityManager", "popupShown"),                       // n+11
                    throwBall(),
                    step(1.0),
                    get("GameManager", "ballsleft")});                                       // n+14
    const auto a = run(script);
    // Stops before the indexing below if the program ended early and left fewer answers. The extra
    // one is the quit.
    ASSERT_EQ(a.size(), script.size() + 1);
    ASSERT_EQ(firstFault(a, script), "");
    // The starting count is read from the game, so the test compares with it and does not depend
    // on how many balls the level hands out.
    const int balls = a[n]["value"].get<int>();
    EXPECT_EQ(a[n + 3]["value"], true) << "the popup is up within 5 s";
    EXPECT_EQ(a[n + 7]["value"], balls) << "the ball does not fly offline";
    EXPECT_EQ(a[n + 11]["value"], false) << "RETRY online puts the popup away";
    EXPECT_EQ(a[n + 14]["value"], balls - 1) << "play goes on";
}

// The claim asks for an interstitial from the completion before the remote level on.
TEST_F(ConnectivityAndRemoteBinaryTest, ARemoteLevelMovesTheFirstLevelCompleteInterstitial) {
    // The interstitial is due once completedBefore reaches level - 1. With level 5, three earlier
    // completions are too few and four are enough; with the built-in level 2 one is enough. The
    // second and third cases sit on either side of that limit.
    const struct {
        const char* name;
        bool remote;
        int completedBefore;
        int level;
        bool interstitial;
    } cases[] = {
        {"the built-in level 2, second completion", false, 1, 2, true},
        {"remote level 5, fourth completion", true, 3, 5, false},
        {"remote level 5, fifth completion", true, 4, 5, true},
    };
    for (const auto& c : cases) {
        // Each case a new installation.
        std::filesystem::remove_all(dir);
        // The removal took the folder itself along, and remote.json is about to be written into
        // it.
        std::filesystem::create_directories(dir);
        {
            // The inner block closes the stream, so the file is complete on disk before the
            // program starts and reads it.
            std::ofstream sim(dir + "/remote.json");
            sim << R"({"latencySeconds":0.5,"values":{"Gameplay_Settings":{"gameover_Ad_AfterLevelNumber":5}}})";
        }
        std::vector<Json> script = intoALevel(c.completedBefore);
        // Ends the level without a throw: the can count is set to 1 and then reduced by one. The
        // six seconds after that bring up the level-complete screen whose claim button is clicked.
        append(script, {step(4.0),
                        {{"cmd", "set"}, {"component", "GameManager"}, {"field", "cannum"}, {"value", 1}},
                        {{"cmd", "call"}, {"component", "GameManager"}, {"method", "reduceCannum"}, {"args", Json::array()}},
                        step(6.0),
                        {{"cmd", "static_get"}, {"name", "MyConstants.gameover_Ad_AfterLevelNumber"}},
                        {{"cmd", "ads"}},
                        click("PersistentUI/level_complete/Card/ClaimContainer/ClaimButton"),
                        step(3.5),
                        {{"cmd", "ads"}}});
        // The file is written in every case but handed over only in the remote ones, so the first
        // case runs on the built-in level.
        const auto a = run(script, c.remote ? "--remote-config " + dir + "/remote.json" : "");
        ASSERT_EQ(a.size(), script.size() + 1) << c.name;
        ASSERT_EQ(firstFault(a, script), "") << c.name;
        // Here the index counts back from the end of the script: n - 5 is the static_get, n - 4
        // the ads query before the claim and n - 1 the one after it. a[n] is the quit.
        const std::size_t n = script.size();
        EXPECT_EQ(a[n - 5]["value"], c.level) << c.name;
        EXPECT_TRUE(a[n - 4]["sdk"]["showing"].is_null()) << c.name << ": nothing on screen before the claim";
        const Json& showing = a[n - 1]["sdk"]["showing"];
        // Null is ruled out before the format is read. The profile's viewer never closes the ad,
        // so one that was shown is still up 3.5 s after the claim.
        EXPECT_EQ(!showing.is_null() && showing["format"] == "interstitial", c.interstitial) << c.name << ": " << showing.dump();
    }
}

}  // namespace
