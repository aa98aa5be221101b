#pragma once
// The match counters of the shared state, back to how a match starts. Every way into and out
// of a match runs it, so a left match never carries over.
#include <string>

namespace game::match {

void ResetMatchState();
// The opponent's name as shown: "COMPUTER" until a search has drawn one.
std::string OpponentDisplayName();

}  // namespace game::match
