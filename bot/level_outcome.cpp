/*
 * Builds a level's one-line report; the error text is left out, and a level neither won nor
 * decided reads "lost" with "(unfinished)" at the end.
 */
#include "bot/level_outcome.h"

#include <cstdio>

namespace bot {

std::string describe(const LevelOutcome& o) {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", o.seconds);
    return "level " + o.environment + " " + std::to_string(o.number) + ": " + (o.won ? "won" : "lost") +
           " balls=" + std::to_string(o.ballsUsed) + "/" + std::to_string(o.ballsGiven) +
           " targets=" + std::to_string(o.targetsDown) + "/" + std::to_string(o.targets) + " time=" + time + "s" +
           (o.decided ? "" : " (unfinished)");
}

}  // namespace bot
