#pragma once
// What became of one level the bot played, and its line in the bot's report.
#include <string>

namespace bot {

struct LevelOutcome {
    std::string environment;  // "Factory", ..., "Tutorial"
    int number = 0;           // as the head-up bar shows it
    bool won = false;
    bool decided = false;     // false: it ran out of time with the level still open
    int ballsUsed = 0;
    int ballsGiven = 0;
    int targetsDown = 0;
    int targets = 0;
    double seconds = 0.0;     // game time from the level's build to its end
    std::string error;        // empty, or the click that failed on the way
};

// "level Factory 3: won balls=2/4 targets=6/6 time=7.4s"
std::string describe(const LevelOutcome& outcome);

}  // namespace bot
