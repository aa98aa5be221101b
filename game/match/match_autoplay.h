#pragma once
// The headless match bot: plays matches against the computer as a player would, flicking the
// ball at the middle of the cans still standing through the input queue (press on the ball,
// a quick move up, release), and reports each match on a line of its own.
#include <iosfwd>
#include <string>

namespace engine {
class Engine;
}

namespace game::match {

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
// Returns 0 when every match came to its result, 1 when one got stuck.
int RunMatchAutoplay(engine::Engine& engine, int matches, std::ostream& out);

}  // namespace game::match
