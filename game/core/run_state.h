#pragma once
// The run state: every static of the game that a run changes. Each owner lists, next to its
// statics, the function that gives them back their initial values; ResetRunState runs them all,
// so each engine (and each test) starts as a fresh process would.
#include <cstddef>

namespace game {

using RunStateReset = void (*)();

// Lists a reset; gives true so an owner can list it while its own statics are initialised.
bool ListRunStateReset(RunStateReset reset);
// Every listed reset, in the order listed.
void ResetRunState();
// How many resets are listed (templates list theirs on first use).
std::size_t ListedRunStateResets();

}  // namespace game
