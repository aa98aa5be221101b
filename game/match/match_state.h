#pragma once
// The match counters of the shared state, back to how a match starts. Every way into and out
// of a match runs it, so a left match never carries over.
namespace game::match {

void ResetMatchState();

}  // namespace game::match
