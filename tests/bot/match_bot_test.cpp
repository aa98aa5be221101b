// The match bot plays whole matches through clicks and drags only and reports them.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "bot/match_bot.h"
#include "../game/match/match_fixture.h"

namespace {

TEST(MatchAutoplayLineTest, OneLineAMatch) {
    bot::MatchOutcome o;
    o.decided = true;
    o.won = true;
    o.playerScore = 40;
    o.opponentScore = 30;
    o.stages = 3;
    o.seconds = 52.14;
    EXPECT_EQ(bot::describe(1, o), "match 1: won 40-30 stages=3 time=52.1s");
}

class MatchAutoplayTest : public MatchSceneFixture {};

TEST_F(MatchAutoplayTest, TwoMatchesComeToTheirResultAndTheWinnerIsPaid) {
    // Two stakes; this world has no ads, so no video for coins.
    MyConstants::SetTotalScore(MyConstants::totalCoinsPref, 400);
    std::ostringstream out;
    engine.prefs().SetInt("ISPrivacyPolicyManged", 1);  // a returning player: no privacy question
    ASSERT_EQ(bot::RunMatchAutoplay(engine, 2, out), 0) << out.str();
    const std::string text = out.str();
    const std::regex line(R"(match \d: (won|lost) \d+-\d+ stages=3 time=\d+\.\ds)");
    std::istringstream lines(text);
    std::string l;
    int matches = 0, won = 0;
    while (std::getline(lines, l)) {
        if (l.rfind("match ", 0) != 0) continue;
        EXPECT_TRUE(std::regex_match(l, line)) << l;
        ++matches;
        if (l.find(": won") != std::string::npos) ++won;
    }
    EXPECT_EQ(matches, 2);
    EXPECT_NE(text.find("autoplay: " + std::to_string(won) + " won, " + std::to_string(2 - won) + " lost of 2"),
              std::string::npos)
        << text;
    EXPECT_EQ(MyConstants::GetScore(MyConstants::totalCoinsPref), 400 * won) << "the stakes taken, the wins paid";
}

}  // namespace
