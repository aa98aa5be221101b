#pragma once
// The headless bot: plays levels as a player would, by flicking the ready ball at the targets
// still standing and clicking its way on (next after a win, retry after a loss), and reports
// each level on a line of its own. A button that cannot be clicked, or whose click leads
// nowhere, is an error it prints and counts: it never does the button's work itself.
#include <iosfwd>
#include <string>

namespace engine {
class Engine;
}

namespace bot {

// Plays `levels` levels of the environment (Factory when empty) from the current progress,
// starting the game first when no scene is loaded; prints a line per level and a summary.
// Returns 0 when it played them all (won or lost) without a failed click, 1 otherwise.
int RunAutoplay(engine::Engine& engine, int levels, const std::string& environment, std::ostream& out);

}  // namespace bot
