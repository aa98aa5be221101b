// The outside services through the real binary and its automation driver: remote values,
// analytics, connectivity and the app-open ad on return from the background.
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

// Runs the built game on scripted requests and checks what its outside services did, through
// values read back from the running game and through the events file it leaves behind. The shared
// game_script runner does the launching and puts the setup requests first; the tests see answers
// numbered by their own requests, plus one at the end. Simulated network, remote values and ads
// are switched by requests or by a file written before the start. Time passes through step
// requests, so the waits in a script decide what has happened by each reading.
class ServicesBinaryTest : public ::testing::Test {
protected:
    std::vector<Json> run(const std::vector<Json>& requests, const std::string& extraArgs = "") {
        // The setup requests are passed apart from the test's own, so they do not shift the answer
        // numbers: a[0] answers requests[0].
        return game_script::Run(dir, {game_script::ReturningPlayer()[0], game_script::WithoutPlayInterstitial()}, requests,
                                extraArgs);
    }
    static Json step(double seconds) { return {{"cmd", "step"}, {"seconds", seconds}}; }
    static Json staticGet(const char* name) { return {{"cmd", "static_get"}, {"name", name}}; }
    // Into a level from the menu, as the scene flow does.
    static std::vector<Json> intoALevel() {
        // Eight requests in all, with a wait after each click before the next panel is used. Tests
        // that append to this list find their first answer at index 8.
        return {{{"cmd", "prefs_set"}, {"key", "TutorialDone"}, {"value", "Yes"}, {"type", "string"}},
                step(3.7),
                {{"cmd", "click"}, {"path", "PersistentUI/main_menu/PlayButton"}},
                step(2.2),  // its interstitial closes itself
                {{"cmd", "click"}, {"path", "PersistentUI/episode_selection/Card/PlayButton"}},
                step(0.5),
                {{"cmd", "click"}, {"path", "PersistentUI/level_selection/Card/List/Content/Level1"}},
                step(3.0)};
    }
    static void append(std::vector<Json>& to, const std::vector<Json>& more) { to.insert(to.end(), more.begin(), more.end()); }
    // A missing "ok" counts as a failure. An empty list would pass, so the tests check the number
    // of answers first.
    static bool allOk(const std::vector<Json>& answers) {
        for (const Json& a : answers)
            if (!a.value("ok", false)) return false;
        return true;
    }

    // The folder has to exist before the game runs, because the first test writes its remote
    // values into it.
    ScratchFolder scratch{"services"};
    std::string dir = scratch.path();
};

TEST_F(ServicesBinaryTest, ARemoteLevelForInterstitialsArrivesTenSecondsAfterStart) {
    {
        // The block closes the file before the game opens it. isAppOpenAdOnBecomeActive is left
        // out of the values because the last check is about a missing key.
        std::ofstream sim(dir + "/remote.json");
        sim << R"({"latencySeconds":0.5,"values":{"Gameplay_Settings":{"gameover_Ad_AfterLevelNumber":5}}})";
    }
    // The same value is read after 5 and after 12 stepped seconds. The fetch and its half second
    // of latency have to fall between the two readings.
    const auto a = run({step(5.0), staticGet("MyConstants.gameover_Ad_AfterLevelNumber"), step(7.0),
                        staticGet("MyConstants.gameover_Ad_AfterLevelNumber"),
                        {{"cmd", "get"}, {"component", "FirebaseDataFetcher"}, {"field", "isAppOpenAdOnBecomeActive"}}},
                       "--remote-config " + dir + "/remote.json");
    ASSERT_EQ(a.size(), 6u);
    ASSERT_TRUE(allOk(a));
    EXPECT_EQ(a[1]["value"], 2) << "the local value until the fetch";
    EXPECT_EQ(a[3]["value"], 5);
    EXPECT_EQ(a[4]["value"], false) << "a key missing from the JSON clears the flag";
}

TEST_F(ServicesBinaryTest, ALevelStartAndWinAreListedWithTheirParametersAndWrittenToTheEventsFile) {
    std::vector<Json> script = intoALevel();
    // The win is forced: with cannum set to 1, one reduceCannum takes the last one, and the 4
    // seconds let the level end before the events are listed.
    append(script, {staticGet("MyConstants.environmentActive"),
                    {{"cmd", "set"}, {"component", "GameManager"}, {"field", "cannum"}, {"value", 1}},
                    {{"cmd", "call"}, {"component", "GameManager"}, {"method", "reduceCannum"}, {"args", Json::array()}},
                    step(4.0),
                    {{"cmd", "analytics"}, {"event", "Levels"}}});
    const auto a = run(script);
    ASSERT_EQ(a.size(), script.size() + 1);
    ASSERT_TRUE(allOk(a));
    // The index of the first request after the eight that enter the level, which is the
    // environment reading.
    EXPECT_EQ(a[intoALevel().size()]["value"], "Factory");
    // The last request is the analytics one. The answer after it belongs to the end of the run.
    const Json& listed = a[script.size() - 1];
    std::vector<std::string> seen;
    for (const Json& e : listed["events"]) seen.push_back(e["parameters"].dump());
    ASSERT_EQ(seen.size(), 2u) << listed.dump();
    EXPECT_EQ(seen[0], R"({"LEVEL_STARTED":1})");
    EXPECT_EQ(seen[1], R"({"LEVEL_ENDED":1})");
    // The file holds every event, one JSON object a line.
    std::ifstream in(listed["file"].get<std::string>());
    // Counts by name, as the file also holds other events. Both the listing and the file must show
    // the start and the end: 2 and 2.
    int levels = 0;
    for (std::string line; std::getline(in, line);) levels += Json::parse(line)["event"] == "Levels";
    EXPECT_EQ(levels, 2);
}

// Takes the connection away inside a level, reads the popup and the throw flag, then brings it
// back and presses retry. The retry call comes after the network is on again, and the flags are
// read with no step after it.
TEST_F(ServicesBinaryTest, OfflineThePopupRefusesThrowsAndOnlineAgainPlayGoesOn) {
    std::vector<Json> script = intoALevel();
    append(script, {{{"cmd", "network"}, {"online", false}},
                    step(5.5),
                    {{"cmd", "get"}, {"component", "InternetConnectivityManager"}, {"field", "popupShown"}},
                    staticGet("MyConstants.isGameOver"),
                    {{"cmd", "network"}, {"online", true}},
                    {{"cmd", "call"}, {"component", "CanvasNoInternetPopup"}, {"method", "BtnCalimRetryInternet"}, {"args", Json::array()}},
                    {{"cmd", "get"}, {"component", "InternetConnectivityManager"}, {"field", "popupShown"}},
                    staticGet("MyConstants.isGameOver")});
    const auto a = run(script);
    ASSERT_EQ(a.size(), script.size() + 1);
    ASSERT_TRUE(allOk(a));
    const std::size_t n = script.size();
    // Counted from the end: the script has 16 requests, so n - 6 is 10, the first popupShown
    // reading, and n - 1 is 15, the last flag.
    EXPECT_EQ(a[n - 6]["value"], true) << "the popup is up";
    // isGameOver reads against its name here: false goes with refused throws and true with
    // accepted ones.
    EXPECT_EQ(a[n - 5]["value"], false) << "throws are refused";
    EXPECT_EQ(a[n - 2]["value"], false) << "the popup is down";
    EXPECT_EQ(a[n - 1]["value"], true) << "throws are accepted again";
}

// An interstitial is shown and closed before the app is paused, so the ad on screen after the
// return is a new one. The viewer takes no action for either format, which keeps the app-open ad
// up through the 2 seconds before it is looked at.
TEST_F(ServicesBinaryTest, BackgroundThenForegroundShowsTheAppOpenTestAd) {
    const std::vector<Json> script = {
        {{"cmd", "ads_profile"}, {"profile", {{"formats", {{"interstitial", {{"fillRate", 1.0}, {"viewer", {{"action", "none"}}}}},
                                                         {"app_open", {{"fillRate", 1.0}, {"viewer", {{"action", "none"}}}}}}}}}},
        {{"cmd", "prefs_set"}, {"key", "AppOpenCheck_"}, {"value", 1}, {"type", "int"}},
        step(6.0),
        {{"cmd", "call"}, {"component", "AdController"}, {"method", "ShowAd"}, {"args", {1}}},
        step(0.2),
        {{"cmd", "ads_finish"}, {"reward", false}},
        step(0.5),
        {{"cmd", "app_pause"}, {"paused", true}},
        step(0.5),
        {{"cmd", "app_pause"}, {"paused", false}},
        step(2.0),
        {{"cmd", "ads"}},
        {{"cmd", "analytics"}, {"event", "ad_app_open"}},
    };
    const auto a = run(script);
    ASSERT_EQ(a.size(), script.size() + 1);
    // Prints the answer to ads_finish, which is refused when no interstitial came up to be closed.
    ASSERT_TRUE(allOk(a)) << a[5].dump();
    EXPECT_EQ(a[5]["closed"], "interstitial");
    const Json& showing = a[11]["sdk"]["showing"];
    // Reading "format" from a null value would throw, so the test stops here with a plain failure
    // instead.
    ASSERT_FALSE(showing.is_null());
    EXPECT_EQ(showing["format"], "app_open");
    // Exactly one event, so a single return from the background is reported once.
    EXPECT_EQ(a[12]["events"].size(), 1u);
}

}  // namespace
