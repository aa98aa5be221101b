#pragma once
// The headless bot: plays levels as a player would, by flicking the ready ball at the targets
// still standing (through the input queue, like a finger), going on after a win and retrying
// after a loss, and reports each level on a line of its own.
#include <iosfwd>
#include <random>
#include <string>

#include <glm/vec3.hpp>

namespace engine {
class Engine;
}

namespace game::play {

struct LevelOutcome {
    std::string environment;  // "Factory", ..., "Tutorial"
    int number = 0;           // as the head-up bar shows it
    bool won = false;
    bool decided = false;     // false: it ran out of time with the level still open
    int ballsUsed = 0;
    int ballsGiven = 0;
    int targetsDown = 0;
    int targets = 0;
    double seconds = 0.0;     // game time from the level's build to its end
};

// "level Factory 3: won balls=2/4 targets=6/6 time=7.4s"
std::string describe(const LevelOutcome& outcome);

class LevelBot {
public:
    explicit LevelBot(engine::Engine& engine) : engine_(engine) {}
    // Waits for the level scene to have built its level, then plays it to its end.
    LevelOutcome playLevel(double limitSeconds = 180.0);

private:
    bool waitForLevel(double limitSeconds);
    bool throwOnce();
    bool lobTableBall();
    bool readyBallGone() const;
    bool throwAtTheStand();
    void flick(const struct FlickPlan& plan);
    // A player's hand is never quite the same twice: a few centimetres either way.
    glm::vec3 jitter();
    engine::Engine& engine_;
    std::mt19937 hand_{20240611u};
};

// Plays `levels` levels of the environment (Factory when empty) from the current progress,
// starting the game first when no scene is loaded; prints a line per level and a summary.
// Returns 0 when it could play them all (won or lost), 1 when the game got stuck.
int RunAutoplay(engine::Engine& engine, int levels, const std::string& environment, std::ostream& out);

}  // namespace game::play
