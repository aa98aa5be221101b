#pragma once
// The questions a first run asks before the menu: the ad SDK's consent form, then the game's own
// privacy dialog. The bots answer yes to both, by clicking, as a player would.
#include <string>

namespace engine {
class Engine;
}

namespace bot {

class Hand;

// Waits up to `limitSeconds` of game time for the menu, answering each question as it comes up.
// Empty when the way to the menu is clear; otherwise the click that failed and why.
std::string AnswerStartUpQuestions(engine::Engine& engine, Hand& hand, double limitSeconds);

}  // namespace bot
