#pragma once
// The headless match bot: from the menu's MATCH button through the stake panel into the match,
// flicking the ball at the middle of the cans still standing through the input queue (press on
// the ball, a quick move up, release), then home from the result; a line for each match.
#include <iosfwd>
#include <string>

namespace engine {
class Engine;
}

namespace bot {

// The --env value that asks for matches instead of levels.
inline constexpr const char* kMatchEnvironment = "Match";

struct MatchOutcome {
    bool won = false;
    bool decided = false;  // false: the match did not end in time
    int playerScore = 0;
    int opponentScore = 0;
    int stages = 0;
    double seconds = 0.0;  // game time from the match scene's start to the result
};

// "match 1: won 40-30 stages=3 time=52.1s"
std::string describe(int number, const MatchOutcome& outcome);

// Plays `matches` matches, starting the game first; prints a line per match and a summary.
// Returns 0 when every match came to its result without a failed click, 1 otherwise.
int RunMatchAutoplay(engine::Engine& engine, int matches, std::ostream& out);

}  // namespace bot
