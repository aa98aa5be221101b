#pragma once
// The bonus level as the bot plays it from its offer: yes, the video to its end, a tap on the
// knob's best band, the reward collected, back to the level-complete screen.
#include <string>

namespace engine {
class Engine;
}

namespace bot {

class Hand;

struct BonusLevelResult {
    int multiplier = 0;
    int coins = 0;
    // Empty when the bonus level was played through; otherwise what went wrong.
    std::string error;
};

// Starts on the open offer; ends with the level-complete screen back.
BonusLevelResult PlayBonusLevel(engine::Engine& engine, Hand& hand);

// "bonus level: x3 +60 coins"
std::string describe(const BonusLevelResult& result);

}  // namespace bot
