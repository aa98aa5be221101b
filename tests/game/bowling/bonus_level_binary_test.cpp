// The bonus level through the real binary, played by clicks: a sixth completion brings the offer,
// its video is watched to the end and closed, the knob is stopped with a tap and the rolled ball
// pays twenty coins a multiplier point, once.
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

class BonusLevelBinaryTest : public ::testing::Test {
protected:
    // Runs the requests in one game; the answers in order (the last one answers "quit").
    // A returning player; no interstitial on the way (the play buttons' or the claim's), a short
    // video that waits for its close button.
    std::vector<Json> run(const std::vector<Json>& requests) {
        std::vector<Json> preparation = game_script::ReturningPlayer();
        preparation.push_back(game_script::AdsProfile(
            {{"tiered_interstitial", {{"fillRate", 0}}},
             {"interstitial", {{"fillRate", 0}}},
             {"rewarded", {{"fillRate", 1}, {"loadLatencySeconds", 0.2}, {"videoSeconds", 2}, {"viewer", {{"action", "none"}}}}}}));
        return game_script::Run(dir, preparation, requests);
    }
    static Json step(double seconds) { return {{"cmd", "step"}, {"seconds", seconds}}; }
    static Json click(const std::string& path) { return {{"cmd", "click"}, {"path", path}}; }
    static Json coins() { return {{"cmd", "prefs_get"}, {"key", "TotalScoreCounter"}}; }
    static std::map<std::string, bool> open(const Json& answer) {
        std::map<std::string, bool> out;
        for (const Json& p : answer.at("panels")) out[p.at("name")] = p.at("open");
        return out;
    }

    ScratchFolder scratch{"bonus"};
    std::string dir = scratch.path();
};

TEST_F(BonusLevelBinaryTest, ASixthCompletionOffersTheBowlingWhichPaysItsMultiplierOnce) {
    const std::vector<Json> script = {
        {{"cmd", "prefs_set"}, {"key", "TutorialDone"}, {"value", "Yes"}, {"type", "string"}},
        step(3.7),
        click("PersistentUI/main_menu/PlayButton"),
        step(1.0),
        click("PersistentUI/episode_selection/Card/PlayButton"),
        step(0.5),
        click("PersistentUI/level_selection/Card/List/Content/Level1"),
        step(3.0),
        // Five completions booked, in this session too: the next claim is the sixth.
        {{"cmd", "prefs_set"}, {"key", "LevelCompleteCounter"}, {"value", 5}, {"type", "int"}},
        {{"cmd", "static_set"}, {"name", "MyConstants.levelCounter"}, {"value", 6}},
        {{"cmd", "set"}, {"component", "GameManager"}, {"field", "cannum"}, {"value", 1}},
        {{"cmd", "call"}, {"component", "GameManager"}, {"method", "reduceCannum"}, {"args", Json::array()}},
        step(6.0),
        click("PersistentUI/level_complete/Card/ClaimContainer/ClaimButton"),
        step(3.0),
        {{"cmd", "panels"}},                                                  // 15: the offer
        click("PersistentUI/bonus_level/Card/YesButton"),
        step(0.5),
        {{"cmd", "ads"}},                                                     // 18: the video
        step(2.0),
        click("AdOverlay/FullscreenAd/Close"),
        step(0.5),
        {{"cmd", "panels"}},                                                  // 22: the lane
        coins(),                                                              // 23
        step(0.3),
        click("PersistentUI/bonus_level_taptoshoot/Controls/TapButton"),
        {{"cmd", "static_get"}, {"name", "MyConstants.rewardXCoins"}},        // 26
        // A second tap rolls no second ball.
        click("PersistentUI/bonus_level_taptoshoot/Controls/TapButton"),
        step(8.0),
        {{"cmd", "panels"}},                                                  // 29: the reward
        coins(),                                                              // 30
        click("PersistentUI/bonus_level_gave_reward/Card/CollectButton"),
        step(2.0),
        {{"cmd", "panels"}},                                                  // 33: back
        coins(),                                                              // 34
    };
    const auto a = run(script);
    ASSERT_EQ(a.size(), script.size() + 1);
    for (std::size_t i = 0; i < script.size(); ++i) {
        if (i == 27) continue;  // the second tap, refused
        ASSERT_TRUE(a[i].value("ok", false)) << i << ": " << script[i].dump() << " -> " << a[i].dump();
    }
    EXPECT_TRUE(open(a[15])["bonus_level"]);
    ASSERT_FALSE(a[18]["sdk"]["showing"].is_null()) << a[18].dump();
    EXPECT_EQ(a[18]["sdk"]["showing"]["format"], "rewarded");
    EXPECT_TRUE(open(a[22])["bonus_level_taptoshoot"]) << "the watched video opens the lane";

    const int multiplier = a[26]["value"].get<int>();
    EXPECT_GE(multiplier, 2);
    EXPECT_LE(multiplier, 5);
    EXPECT_FALSE(a[27].value("ok", false)) << "the tap button goes with the first tap";
    EXPECT_TRUE(open(a[29])["bonus_level_gave_reward"]);
    const int before = a[23]["value"].get<int>();
    EXPECT_EQ(a[30]["value"].get<int>() - before, 20 * multiplier);
    EXPECT_EQ(a[34]["value"].get<int>() - before, 20 * multiplier) << "paid once";
    auto back = open(a[33]);
    EXPECT_FALSE(back["bonus_level_taptoshoot"]);
    EXPECT_FALSE(back["bonus_level"]);
    EXPECT_TRUE(back["level_complete"]);
}

}  // namespace
