#pragma once
// The match result panel ("multiplayer_popup") lives with the other screens for the whole run.
// Until its screen file gives it the match's logic, the match gives it one: the screen
// component with its stake and opponents, and the few widgets a result needs to be read and
// left (winner, pot, opponent, home). Widgets already there are used as they are.
class MultiplayerUIManager;

namespace game::match {

struct MatchContent;

// Null when there is no panel registry (a bare test scene).
MultiplayerUIManager* EnsureResultScreen(const MatchContent& content);

}  // namespace game::match
