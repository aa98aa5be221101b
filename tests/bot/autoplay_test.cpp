// The headless bot: it reports each level on a line of its own, and it can win every factory
// level with the balls the level gives.
#include <gtest/gtest.h>

#include <regex>
#include <cstdio>

#include <functional>
#include <sstream>

#include "engine/ui/button.h"
#include "game/content/level_library.h"
#include "bot/autoplay.h"
#include "bot/hand.h"
#include "bot/level_bot.h"
#include "game/play/level_builder.h"
#include "tests/game/play/level_scene_fixture.h"
#include "tests/support/game_binary.h"
#include "tests/support/scratch_folder.h"

namespace {

class AutoplayTest : public LevelSceneFixture {};

TEST_F(AutoplayTest, PrintsALinePerLevelAndASummary) {
    std::ostringstream out;
    EXPECT_EQ(bot::RunAutoplay(engine, 2, MyConstants::kFactory, out), 0);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << out.str();
    const std::regex level(R"(level Factory \d+: (won|lost) balls=\d+/\d+ targets=\d+/\d+ time=\d+\.\ds)");
    EXPECT_TRUE(std::regex_match(lines[0], level)) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], level)) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(autoplay: \d+ won, \d+ lost of 2)"))) << lines[2];
}

// A button that cannot be clicked, or whose click leads nowhere, is the bot's error: it never
// does the button's work itself.
TEST_F(AutoplayTest, ABrokenButtonIsAnErrorItPrintsAndCounts) {
    const struct {
        const char* fault;
        std::function<void(engine::ui::Button&)> breakIt;
        const char* printed;
    } cases[] = {
        {"not interactable", [](engine::ui::Button& b) { b.interactable = false; },
         "autoplay: error: cannot click main_menu/PlayButton: 'PersistentUI/main_menu/PlayButton' is not interactable"},
        {"bound to nothing", [](engine::ui::Button& b) { b.onClick.ClearBindings(); },
         "autoplay: error: clicking main_menu/PlayButton did not lead to the episodes"},
    };
    for (const auto& c : cases) {
        engine.scenes().LoadSceneNow(scenes::kMainIndex);
        UI_Manager::Show(panels::kMainMenu);
        engine::GameObject* play = UI_Manager::Find(panels::kMainMenu)->FindChild("PlayButton");
        ASSERT_NE(play, nullptr);
        auto* button = play->GetComponent<engine::ui::Button>();
        const bool interactable = button->interactable;
        c.breakIt(*button);

        std::ostringstream out;
        EXPECT_EQ(bot::RunAutoplay(engine, 1, MyConstants::kFactory, out), 1) << c.fault;
        EXPECT_NE(out.str().find(c.printed), std::string::npos) << c.fault << ":\n" << out.str();
        EXPECT_NE(out.str().find("autoplay: 1 failed clicks"), std::string::npos) << c.fault << ":\n" << out.str();
        EXPECT_EQ(engine.scenes().activeSceneIndex(), scenes::kMainIndex) << c.fault << ": the bot started the level itself";
        button->interactable = interactable;
    }
}

// The sixth completion's offer, on the real binary (its world has the ads for the video): the bot
// plays the bowling through, says what it paid, and goes on to the next level.
TEST(AutoplayBinaryTest, TakesTheBonusLevelAndPrintsItsReward) {
    const ScratchFolder scratch("autoplay-bonus", ScratchFolder::Start::Absent);
    const std::string cmd =
        std::string(TINTOSS_BINARY) + " --headless --autoplay 10 --env Factory --data-dir " + scratch.path() + " 2>/dev/null";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) text += line;
    EXPECT_EQ(::pclose(pipe), 0) << text;
    std::smatch bonus;
    ASSERT_TRUE(std::regex_search(text, bonus, std::regex(R"(\nbonus level: x([2-5]) \+(\d+) coins\nlevel Factory )"))) << text;
    EXPECT_EQ(std::stoi(bonus[2]), 20 * std::stoi(bonus[1])) << text;
    EXPECT_NE(text.find("autoplay: 10 won, 0 lost of 10"), std::string::npos) << text;
}

TEST_F(AutoplayTest, WinsEveryFactoryLevelWithinItsBalls) {
    constexpr int kAttempts = 15;
    const auto& levels = LevelBuilder::Library().listForEnvironment(MyConstants::kFactory)->levels;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        bool won = false;
        std::string last;
        for (int attempt = 0; attempt < kAttempts && !won; ++attempt) {
            loadLevel(MyConstants::kFactory, i);
            bot::Hand hand(engine);
            bot::LevelBot bot(engine, hand);
            const auto outcome = bot.playLevel(120.0);
            last = bot::describe(outcome);
            won = outcome.won;
            // A level is won only while balls are left (green cans give some back).
            if (won) {
                EXPECT_GT(outcome.ballsUsed, 0) << last;
                EXPECT_EQ(outcome.targetsDown, outcome.targets) << last;
            }
        }
        EXPECT_TRUE(won) << levels[i].name << ", last try: " << last;
    }
}

}  // namespace
