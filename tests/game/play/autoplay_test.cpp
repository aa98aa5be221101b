// The headless bot: it reports each level on a line of its own, and it can win every factory
// level with the balls the level gives.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "game/content/level_library.h"
#include "game/play/autoplay.h"
#include "game/play/level_builder.h"
#include "level_scene_fixture.h"

namespace {

class AutoplayTest : public LevelSceneFixture {};

TEST_F(AutoplayTest, PrintsALinePerLevelAndASummary) {
    std::ostringstream out;
    EXPECT_EQ(game::play::RunAutoplay(engine, 2, MyConstants::kFactory, out), 0);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << out.str();
    const std::regex level(R"(level Factory \d+: (won|lost) balls=\d+/\d+ targets=\d+/\d+ time=\d+\.\ds)");
    EXPECT_TRUE(std::regex_match(lines[0], level)) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], level)) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(autoplay: \d+ won, \d+ lost of 2)"))) << lines[2];
}

TEST_F(AutoplayTest, WinsEveryFactoryLevelWithinItsBalls) {
    constexpr int kAttempts = 15;
    const auto& levels = LevelBuilder::Library().listForEnvironment(MyConstants::kFactory)->levels;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        bool won = false;
        std::string last;
        for (int attempt = 0; attempt < kAttempts && !won; ++attempt) {
            loadLevel(MyConstants::kFactory, i);
            game::play::LevelBot bot(engine);
            const auto outcome = bot.playLevel(120.0);
            last = game::play::describe(outcome);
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
