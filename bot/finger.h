#pragma once
// The bot's finger: presses, moves and releases through the engine's input queue, as a player's
// finger or the automation driver would, timed in game seconds so that the frame rate does not
// change what a gesture means.
#include <string>

#include <glm/vec2.hpp>

namespace engine {
class Engine;
}

namespace bot {

class Finger {
public:
    explicit Finger(engine::Engine& engine) : engine_(engine) {}

    // Presses and releases the pointer on the centre of the button at `path`. Empty when the
    // press went in; otherwise why the button could not be clicked.
    std::string click(const std::string& path);
    // Down on `start`, held for `holdSeconds` while it slides up 60% of the way (so the ball
    // under it is not pushed sideways), then the rest of the way and up.
    void flick(glm::vec2 start, glm::vec2 direction, double holdSeconds);
    // Down on `from`, dragged to `to` over `moveSeconds`, held there `holdSeconds`, then up.
    void drag(glm::vec2 from, glm::vec2 to, double moveSeconds, double holdSeconds);
    // Lets game time pass: at least one frame.
    void wait(double seconds);

private:
    engine::Engine& engine_;
};

}  // namespace bot
