// The real binary through the automation driver: a test ad's close button lies clear of the
// level's own buttons, and a tap meant for close that comes just after the ad closed by itself
// does not reach the pause button under it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/game_binary.h"
#include "tests/support/scratch_folder.h"

namespace {

using Json = nlohmann::json;

struct Box {
    double x, y, w, h;
    bool overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

Box boxOf(const Json& button) {
    const Json& r = button.at("rect");
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

class AdOverlayTouchTest : public ::testing::Test {
protected:
    std::vector<Json> run(const std::vector<Json>& requests) {
        const std::string script = dir + ".in";
        {
            std::ofstream out(script);
            for (const Json& r : requests) out << r.dump() << '\n';
            out << R"({"cmd":"quit"})" << '\n';
        }
        const std::string cmd = std::string(TINTOSS_BINARY) + " --headless --automation --data-dir " + dir +
                                " < " + script + " 2>" + dir + ".err";
        FILE* pipe = ::popen(cmd.c_str(), "r");
        std::vector<Json> answers;
        if (!pipe) return answers;
        char line[1 << 16];
        while (std::fgets(line, sizeof line, pipe)) answers.push_back(Json::parse(line));
        EXPECT_EQ(::pclose(pipe), 0);
        std::filesystem::remove(script);
        return answers;
    }
    static Json step(double seconds) { return {{"cmd", "step"}, {"seconds", seconds}}; }
    static Json pointer(const char* action, double x, double y) {
        return {{"cmd", "pointer"}, {"action", action}, {"x", x}, {"y", y}};
    }
    static const Json* buttonNamed(const Json& ui, const std::string& tail) {
        for (const Json& b : ui.at("buttons")) {
            const std::string path = b.at("path");
            if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
                return &b;
        }
        return nullptr;
    }

    ScratchFolder scratch{"adtouch", ScratchFolder::Start::Absent};
    std::string dir = scratch.path();
};

TEST_F(AdOverlayTouchTest, TheCloseButtonIsClearOfTheLevelsButtonsAndALateTapPausesNothing) {
    const std::vector<Json> script = {
        // The viewer lets the rewarded video play and it closes by itself after 3 s; the play
        // buttons' own interstitial stays away.
        {{"cmd", "ads_profile"},
         {"profile", {{"formats", {{"rewarded", {{"fillRate", 1.0}, {"videoSeconds", 3},
                                                 {"viewer", {{"action", "watch"}, {"afterSeconds", 3}}}}},
                                   {"tiered_interstitial", {{"fillRate", 0}}}}}}}},
        {{"cmd", "prefs_set"}, {"key", "ISPrivacyPolicyManged"}, {"value", 1}},
        {{"cmd", "prefs_set"}, {"key", "GoogleAppTracking"}, {"value", 1}},
        {{"cmd", "prefs_set"}, {"key", "TutorialDone"}, {"value", "Yes"}, {"type", "string"}},
        step(4.0),
        {{"cmd", "click"}, {"path", "PersistentUI/main_menu/PlayButton"}},
        step(0.5),
        {{"cmd", "click"}, {"path", "PersistentUI/episode_selection/Card/PlayButton"}},
        step(0.5),
        {{"cmd", "click"}, {"path", "PersistentUI/level_selection/Card/List/Content/Level1"}},
        step(3.0),
        {{"cmd", "ui"}},  // 11: the level's buttons
        {{"cmd", "call"}, {"component", "GameManager"}, {"method", "WatchRewardedAd"}, {"args", {"Revive"}}},
        step(0.2),
        {{"cmd", "ui"}},  // 14: the ad's close on top
        step(2.85),
        {{"cmd", "ads"}},  // 16: closed by itself by now
    };
    std::vector<Json> first = run(script);
    ASSERT_EQ(first.size(), script.size() + 1);
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_TRUE(first[i].at("ok").get<bool>()) << i << first[i].dump();
    const Json* close = buttonNamed(first[14], "FullscreenAd/Close");
    ASSERT_NE(close, nullptr) << first[14].dump();
    const Box closeBox = boxOf(*close);
    int levelButtons = 0;
    for (const Json& b : first[11].at("buttons")) {
        if (!b.at("clickable").get<bool>()) continue;
        ++levelButtons;
        EXPECT_FALSE(closeBox.overlaps(boxOf(b))) << b.at("path");
    }
    EXPECT_GT(levelButtons, 2);
    EXPECT_FALSE(first[16]["sdk"]["showing"].is_object()) << first[16].dump();

    // The same run again, with a tap on the pause button (where the close button used to be)
    // landing a moment after the ad left.
    const Json* pause = buttonNamed(first[11], "hud_bar/PauseButton");
    ASSERT_NE(pause, nullptr);
    const Box pauseBox = boxOf(*pause);
    const double x = pauseBox.x + pauseBox.w / 2, y = pauseBox.y + pauseBox.h / 2;
    std::vector<Json> late(script.begin(), script.end());
    late.push_back(pointer("down", x, y));
    late.push_back(step(0.05));
    late.push_back(pointer("up", x, y));
    late.push_back(step(0.5));
    late.push_back({{"cmd", "panels"}});
    std::filesystem::remove_all(dir);
    const std::vector<Json> second = run(late);
    ASSERT_EQ(second.size(), late.size() + 1);
    int pausePanels = 0;
    for (const Json& p : second[late.size() - 1].at("panels")) {
        if (p.at("name") != "pause_panel") continue;
        ++pausePanels;
        EXPECT_FALSE(p.at("open").get<bool>());
    }
    EXPECT_EQ(pausePanels, 1);
}

}  // namespace
