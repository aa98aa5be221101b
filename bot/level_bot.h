#pragma once
// The bot in a level: it flicks the ready ball at the targets still standing and lobs the
// table balls when the ready ball is gone, through its hand, until the level is decided.
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <glm/vec3.hpp>

#include "bot/hand.h"
#include "bot/level_outcome.h"

namespace engine {
class Engine;
}

namespace bot {

struct FlickPlan;
struct TargetSearch;

class LevelBot {
public:
    LevelBot(engine::Engine& engine, Hand& hand);
    // With a hand of its own.
    explicit LevelBot(engine::Engine& engine);
    ~LevelBot();
    LevelBot(const LevelBot&) = delete;
    LevelBot& operator=(const LevelBot&) = delete;
    // Waits for the level scene to have built its level, then plays it to its end; an ad or a
    // prompt over the level is closed first.
    LevelOutcome playLevel(double limitSeconds = 180.0);

private:
    bool waitForLevel(double limitSeconds);
    bool throwOnce();
    bool lobTableBall();
    bool readyBallGone() const;
    bool throwAtTheStand();
    void flick(const FlickPlan& plan);
    // A player's hand is never quite the same twice: a few centimetres either way.
    glm::vec3 jitter();
    // The same level again: its throws are not thrown the same way, nor at the same moments.
    void chooseStyleFor(const std::string& level);
    engine::Engine& engine_;
    std::optional<Hand> ownHand_;
    Hand& hand_;
    std::unique_ptr<TargetSearch> search_;
    std::mt19937 unsteady_{20240611u};
    std::string lastLevel_;
    int tries_ = 0;  // of the same level in a row, less one
    bool lostWithBallsLeft_ = false;
    // Where on the stack and how hard, for this try of the level.
    glm::vec3 aimShift_{0.0f};
    glm::vec3 lobShift_{0.0f};
    bool softFirst_ = false;
    double firstPause_ = 0.0;  // before the first throw
};

}  // namespace bot
