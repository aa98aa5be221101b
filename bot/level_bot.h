#pragma once
// The bot's hand in a level: it flicks the ready ball at the targets still standing and lobs the
// table balls when the ready ball is gone, through its finger, until the level is decided.
#include <functional>
#include <random>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "bot/finger.h"
#include "bot/level_outcome.h"

namespace engine {
class Engine;
}

namespace bot {

struct FlickPlan;

class LevelBot {
public:
    explicit LevelBot(engine::Engine& engine) : engine_(engine), finger_(engine) {}
    // Waits for the level scene to have built its level, then plays it to its end.
    LevelOutcome playLevel(double limitSeconds = 180.0);
    // Closes what came up over the level (false: it would not close); called before each look.
    void closeInterruptionsWith(std::function<bool()> clearScreen) { clearScreen_ = std::move(clearScreen); }

private:
    bool waitForLevel(double limitSeconds);
    bool throwOnce();
    bool lobTableBall();
    bool readyBallGone() const;
    bool throwAtTheStand();
    void flick(const FlickPlan& plan);
    // A player's hand is never quite the same twice: a few centimetres either way.
    glm::vec3 jitter();
    // The same level again, lost by a throw: that throw is not thrown the same way twice.
    void chooseStyleFor(const std::string& level);
    engine::Engine& engine_;
    Finger finger_;
    std::mt19937 hand_{20240611u};
    std::string lastLevel_;
    bool lostWithBallsLeft_ = false;
    // Where on the stack and how hard, for this try of the level.
    glm::vec3 aimShift_{0.0f};
    glm::vec3 lobShift_{0.0f};
    bool softFirst_ = false;
    std::function<bool()> clearScreen_;
};

}  // namespace bot
