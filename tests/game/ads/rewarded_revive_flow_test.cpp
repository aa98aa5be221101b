// The real binary through the automation driver: a lost level, the revive button, and the
// rewarded video closed after its reward or before it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_binary.h"
#include "tests/support/scratch_folder.h"

namespace {

using Json = nlohmann::json;

// Drives the built game as a child process: a fixture writes JSON requests to a script, runs the
// binary headless on a scratch data folder and parses one JSON answer per output line. The small
// static helpers build requests, and the tests join them into one long script, so all the steps of
// a test share one game session and their order matters. Answers are matched to requests by index
// alone. Ad profiles with a viewer that takes no action keep an ad on screen until the script ends
// it, which lets a test decide whether the reward was earned.
class RewardedReviveFlowTest : public ::testing::Test {
protected:
    // Sends the requests, one per line, and returns the answers in order.
    std::vector<Json> run(const std::vector<Json>& requests, const std::string& flags = "") {
        // The script and the error log sit beside the data folder, not in it, so the game starts
        // without finding them among its own files.
        const std::string script = dir + ".in";
        {
            // The inner block closes the stream, which flushes it to disk before the shell opens
            // the same file as the game's input.
            std::ofstream out(script);
            // These runs start as a player who has answered the privacy question already.
            out << R"({"cmd":"prefs_set","key":"ISPrivacyPolicyManged","value":1})" << '\n';
            // dump() without an indent gives text on a single line and escapes newlines inside
            // strings, so one request stays one line.
            for (const Json& r : requests) out << r.dump() << '\n';
            out << R"({"cmd":"quit"})" << '\n';
        }
        // The shell does the redirections: requests come from the script and stderr goes to a
        // file, which leaves just the answers on the pipe.
        const std::string cmd = std::string(TINTOSS_BINARY) + " --headless --automation --data-dir " + dir + " " +
                                flags + " < " + script + " 2>" + dir + ".err";
        FILE* pipe = ::popen(cmd.c_str(), "r");
        std::vector<Json> answers;
        // An empty list is enough to report the failure, because the callers assert the number of
        // answers before they index into them.
        if (!pipe) return answers;
        // One answer must fit in 65535 characters with its newline. A longer one would reach the
        // parser in pieces and throw.
        char line[1 << 16];
        while (std::fgets(line, sizeof line, pipe)) answers.push_back(Json::parse(line));
        // pclose waits for the game to exit, so the files it wrote can be read afterwards. A
        // non-zero status fails the test but still returns the answers.
        EXPECT_EQ(::pclose(pipe), 0);
        // Drops the answer to the privacy request, so that answer i belongs to request i. The
        // answer to quit stays at the end: 5 requests give 7 lines, of which 6 are returned, and
        // this is why the tests expect size() + 1.
        if (!answers.empty()) answers.erase(answers.begin());
        std::filesystem::remove(script);
        return answers;
    }

    // Returns the stderr of the latest run, since each run overwrites the file. Used as the
    // message of the size checks, it shows why a game stopped early.
    std::string errors() const {
        std::ifstream in(dir + ".err");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // An unknown panel counts as a failure as well as returning false. Otherwise a misspelt name
    // would satisfy an EXPECT_FALSE.
    static bool panelOpen(const Json& answer, const std::string& name) {
        for (const Json& p : answer.at("panels"))
            if (p.at("name") == name) return p.at("open").get<bool>();
        ADD_FAILURE() << "no panel " << name;
        return false;
    }
    // nlohmann::json turns a list of pairs that each begin with a string into an object, so this
    // gives {"cmd":"step","seconds":4.0} for 4.0.
    static Json step(double seconds) { return {{"cmd", "step"}, {"seconds", seconds}}; }
    static Json click(const std::string& path) { return {{"cmd", "click"}, {"path", path}}; }
    // The first level (the tutorial on fresh data), as the level list starts it.
    static Json startLevel() {
        return {{"cmd", "call"}, {"object", "PersistentUI/level_selection"}, {"component", "LevelManager"}, {"method", "StartGame"}};
    }
    static Json ballsLeft() { return {{"cmd", "get"}, {"component", "GameManager"}, {"field", "ballsleft"}}; }
    static Json panels() { return {{"cmd", "panels"}}; }
    // The last ball thrown and missed: the level is lost after its grace times.
    static std::vector<Json> loseTheLevel() {
        // Setting the count to 1 first makes a single reduceBalls the last throw, whatever the
        // level had left. That also lets a revived level be lost a second time in the same
        // session.
        return {{{"cmd", "set"}, {"component", "GameManager"}, {"field", "ballsleft"}, {"value", 1}},
                {{"cmd", "call"}, {"component", "GameManager"}, {"method", "reduceBalls"}},
                step(4.5)};
    }

    // Must be declared before dir, because members are initialised in order of declaration and dir
    // takes its value from this one.
    ScratchFolder scratch{"ads", ScratchFolder::Start::Absent};
    std::string dir = scratch.path();
};

const char* kReviveButton = "PersistentUI/level_fail/Card/ReviveButton";

// Loses the same level twice in one session and ends the first video with a reward and the second
// without, so that the two outcomes differ in nothing but that flag.
TEST_F(RewardedReviveFlowTest, ReviveIsGrantedOnlyForAVideoWatchedToTheEnd) {
    std::vector<Json> script = {
        // Nobody in front of the screen closes the ad by themselves; every request fills.
        {{"cmd", "ads_profile"},
         {"profile", {{"formats", {{"rewarded", {{"fillRate", 1.0}, {"viewer", {{"action", "none"}}}}},
                                   {"interstitial", {{"viewer", {{"action", "none"}}}}}}}}}},  // 0
        step(4.0),                                                                          // 1
        startLevel(),                                         // 2
        step(3.0),                                                                          // 3
    };
    for (const Json& r : loseTheLevel()) script.push_back(r);
    const std::vector<Json> watched = {
        panels(),                                   // +0
        click(kReviveButton),                       // +1
        {{"cmd", "ads"}},                           // +2
        {{"cmd", "ads_finish"}, {"reward", true}},  // +3
        step(0.5),                                  // +4
        ballsLeft(),                                // +5
        panels(),                                   // +6
        {{"cmd", "ads"}},                           // +7
    };
    // Taken before the insert, so it is the index of the first watched request. With 4 opening
    // requests and 3 for the loss it is 7, and "+2" in the list means answer 9.
    const std::size_t watchedAt = script.size();
    script.insert(script.end(), watched.begin(), watched.end());
    // The revive left five balls, so the level has to be lost again before the button can be
    // offered a second time.
    for (const Json& r : loseTheLevel()) script.push_back(r);
    const std::vector<Json> skipped = {
        step(1.0),
        panels(),                                    // +1
        click(kReviveButton),                        // +2
        {{"cmd", "ads"}},                            // +3
        {{"cmd", "ads_finish"}, {"reward", false}},  // +4
        step(0.5),                                   // +5
        ballsLeft(),                                 // +6
        panels(),                                    // +7
        {{"cmd", "log"}},                            // +8
    };
    // 7 + 8 watched requests + 3 for the second loss make this 18. The script ends with 27
    // requests and the run returns 28 answers.
    const std::size_t skippedAt = script.size();
    script.insert(script.end(), skipped.begin(), skipped.end());

    const std::vector<Json> a = run(script);
    ASSERT_EQ(a.size(), script.size() + 1) << errors();
    // This has to be an assertion that stops the test: the checks below read fields that a refused
    // request need not carry.
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_TRUE(a[i].at("ok").get<bool>()) << i << ": " << a[i].dump();

    // Watched to the end: five balls and the level goes on.
    const std::size_t w = watchedAt;
    EXPECT_TRUE(panelOpen(a[w], "level_fail"));
    const Json& showing = a[w + 2]["sdk"]["showing"];
    // Stops here when no ad is up, printing the whole ads answer, because the format is read from
    // this object next.
    ASSERT_TRUE(showing.is_object()) << a[w + 2].dump();
    EXPECT_EQ(showing["format"], "rewarded");
    EXPECT_EQ(a[w + 2]["AdConstants"]["currentState"], 8);  // OnRewarded
    // The field names the format of the ad that was closed, not whether its reward was earned.
    EXPECT_EQ(a[w + 3]["closed"], "rewarded");
    // The loss took the count from 1 to 0, so all five balls come from the reward.
    EXPECT_EQ(a[w + 5]["value"], 5);
    EXPECT_FALSE(panelOpen(a[w + 6], "level_fail"));
    EXPECT_TRUE(panelOpen(a[w + 6], "hud_bar"));
    // Checks both sides of the closing: the ad service has nothing on screen and the controller
    // has cleared its own flag.
    EXPECT_FALSE(a[w + 7]["sdk"]["showing"].is_object());
    EXPECT_FALSE(a[w + 7]["AdController"]["DisplayingRewarded"].get<bool>());

    // Closed early: still on the failed screen, no balls added.
    const std::size_t s = skippedAt;
    EXPECT_TRUE(panelOpen(a[s + 1], "level_fail"));
    ASSERT_TRUE(a[s + 3]["sdk"]["showing"].is_object()) << a[s + 3].dump();
    // Still the 0 left by the second loss. A reward given by mistake would show here as a higher
    // number.
    EXPECT_EQ(a[s + 6]["value"], 0);
    EXPECT_TRUE(panelOpen(a[s + 7], "level_fail"));
    // The log is read once at the end and covers both videos, so exactly one line of each kind is
    // expected. A reward given twice would pass the ball checks if it set the count instead of
    // adding to it, but not this one.
    int gave = 0, skippedLines = 0;
    for (const Json& line : a[s + 8]["lines"]) {
        if (line["text"] == "-------- Gave Reward --------") ++gave;
        if (line["text"] == "-------- Reward Skipped --------") ++skippedLines;
    }
    EXPECT_EQ(gave, 1);
    EXPECT_EQ(skippedLines, 1);
}

// The level's other rewarded offers, asked for as their buttons do.
TEST_F(RewardedReviveFlowTest, BonusLevelAndSkipAreGrantedOnlyThroughTheDispatcher) {
    // The braces around reward make a one-element array, so the method is called with the single
    // argument "BonusLevel" or "SkipLevel".
    const auto watch = [](const char* reward) {
        return Json{{"cmd", "call"}, {"component", "GameManager"}, {"method", "WatchRewardedAd"}, {"args", {reward}}};
    };
    // The same request is sent three times: before any offer, after the refused skip and after the
    // granted one.
    const Json progress = {{"cmd", "prefs_get"}, {"key", "LevelManagerForFactory"}};
    const std::vector<Json> script = {
        {{"cmd", "ads_profile"},
         {"profile", {{"formats", {{"rewarded", {{"fillRate", 1.0}, {"viewer", {{"action", "none"}}}}}}}}}},  // 0
        step(4.0),                                                                                         // 1
        startLevel(),                                                        // 2
        step(3.0),                                                                                         // 3
        progress,                                                                                          // 4
        watch("BonusLevel"),                                                                               // 5
        {{"cmd", "ads_finish"}, {"reward", true}},                                                         // 6
        panels(),                                                                                          // 7
        step(2.5),                                                                                         // 8
        watch("SkipLevel"),                                                                                // 9
        {{"cmd", "ads_finish"}, {"reward", false}},                                                        // 10
        progress,                                                                                          // 11
        step(2.5),                                                                                         // 12
        watch("SkipLevel"),                                                                                // 13
        {{"cmd", "ads_finish"}, {"reward", true}},                                                         // 14
        progress,                                                                                          // 15
    };
    // Each ads_finish follows its watch call with no step between, so the video must already be on
    // screen when the call returns. The panel and the progress are read just as directly after the
    // ad ends.
    const std::vector<Json> a = run(script);
    ASSERT_EQ(a.size(), script.size() + 1) << errors();
    // Unlike the revive test this goes on after a failure, so one run lists every request that was
    // refused.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].at("ok").get<bool>()) << i << ": " << a[i].dump();
    const int before = a[4]["value"].get<int>();
    EXPECT_TRUE(panelOpen(a[7], "bonus_level_taptoshoot"));
    // Compared with the value read at the start, not with a fixed number: if it was 3, it must
    // still be 3 after the skipped video and 4 after the watched one.
    EXPECT_EQ(a[11]["value"], before);
    EXPECT_EQ(a[15]["value"], before + 1);
}

TEST_F(RewardedReviveFlowTest, HomeFromAFailedLevelShowsAnInterstitial) {
    std::vector<Json> script = {
        {{"cmd", "ads_profile"},
         {"profile", {{"formats", {{"interstitial", {{"fillRate", 1.0}, {"viewer", {{"action", "none"}}}}}}}}}},
        step(4.0),
        startLevel(),
        step(3.0),
    };
    for (const Json& r : loseTheLevel()) script.push_back(r);
    // 4 opening requests and 3 for the loss make this 7, so the ads answer after the click is
    // number 10.
    const std::size_t at = script.size();
    const std::vector<Json> home = {
        {{"cmd", "ads"}},                                // +0
        click("PersistentUI/level_fail/Card/HomeButton"),  // +1
        step(0.5),                                       // +2
        {{"cmd", "ads"}},                                // +3
        {{"cmd", "scene"}},                              // +4
        {{"cmd", "ads_finish"}, {"reward", true}},       // +5
        {{"cmd", "ads"}},                                // +6
    };
    script.insert(script.end(), home.begin(), home.end());

    const std::vector<Json> a = run(script);
    ASSERT_EQ(a.size(), script.size() + 1) << errors();
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].at("ok").get<bool>()) << i << ": " << a[i].dump();
    // Nothing is on screen just before the click, so the interstitial found afterwards was brought
    // up by the Home button.
    EXPECT_FALSE(a[at]["sdk"]["showing"].is_object());
    const Json& showing = a[at + 3]["sdk"]["showing"];
    ASSERT_TRUE(showing.is_object()) << a[at + 3].dump();
    EXPECT_EQ(showing["format"], "interstitial");
    EXPECT_EQ(a[at + 3]["AdConstants"]["currentState"], 0);  // OnGameOver
    // The scene is asked for before ads_finish, so the menu is already loaded behind the ad and
    // does not wait for it to close.
    EXPECT_EQ(a[at + 4]["name"], "2-Main");
    EXPECT_TRUE(a[at + 6]["AdController"]["interstitialcheck"].get<bool>());
}

// Covers a profile file with a bad value, then requests that are refused or accepted one by one.
// No loop over "ok" is used, since three of the five requests are meant to fail.
TEST_F(RewardedReviveFlowTest, ProfilesAreCheckedAndABadFileFallsBackToTheShippedOne) {
    const std::string badProfile = dir + "-bad.json";
    {
        // The block closes the file before the game starts and reads it. The rate of 3 is the bad
        // value, as is the -1 sent later, while 1.0 is accepted in the other tests.
        std::ofstream out(badProfile);
        out << R"({"formats": {"rewarded": {"fillRate": 3}}})";
    }
    const std::vector<Json> a = run({
                                        {{"cmd", "ads"}},
                                        {{"cmd", "ads_profile"}, {"profile", {{"formats", {{"banner", {{"fillRate", -1}}}}}}}},
                                        {{"cmd", "ads_profile"}, {"profile", {{"seed", 9}}}},
                                        {{"cmd", "ads_finish"}, {"reward", true}},
                                        {{"cmd", "ads_finish"}},
                                    },
                                    "--ads-profile " + badProfile);
    // The game has exited by now, because run() waits for it.
    std::filesystem::remove(badProfile);
    ASSERT_EQ(a.size(), 6u) << errors();
    EXPECT_TRUE(a[0]["ok"].get<bool>());
    EXPECT_EQ(a[0]["sdk"]["hasUserConsent"], false);
    // Three separate searches leave the wording of the message free, as long as it names the file,
    // the bad field and the profile used instead.
    EXPECT_NE(errors().find(badProfile), std::string::npos);
    EXPECT_NE(errors().find("fillRate"), std::string::npos);
    EXPECT_NE(errors().find("the shipped profile"), std::string::npos);

    EXPECT_FALSE(a[1]["ok"].get<bool>());
    EXPECT_NE(a[1]["error"].get<std::string>().find("fillRate"), std::string::npos) << a[1].dump();
    EXPECT_TRUE(a[2]["ok"].get<bool>());
    // Just the seed was sent, so this shows that a partial profile is accepted and its value takes
    // effect.
    EXPECT_EQ(a[2]["profile"]["seed"], 9);
    // The rest is the shipped profile's, not the built-in defaults.
    EXPECT_DOUBLE_EQ(a[2]["profile"]["initLatencySeconds"].get<double>(), 0.4);
    EXPECT_FALSE(a[3]["ok"].get<bool>());  // nothing on screen
    EXPECT_FALSE(a[4]["ok"].get<bool>());  // no "reward"
}

}  // namespace
