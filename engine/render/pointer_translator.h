#pragma once
// Turns mouse and touch input into one finger's pointer events: flips y to a bottom-left
// origin, maps touch coordinates (0..1) to pixels and keeps a second finger or button from
// interleaving with the first.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/window_events.h"

namespace engine {

enum class PointerSource { Mouse, Touch };

class PointerTranslator {
public:
    explicit PointerTranslator(std::vector<PointerEvent>& out) : out_(out) {}

    void setWindowSize(glm::vec2 size) { size_ = size; }

    // Mouse positions in window pixels from the top left; only the primary button counts.
    void mouseButton(bool down, bool primaryButton, glm::vec2 topLeftPixel);
    void mouseMoved(glm::vec2 topLeftPixel);

    // Touch positions normalised to 0..1 from the top left; only the first finger down counts.
    void fingerDown(long long finger, glm::vec2 normalised);
    void fingerMoved(long long finger, glm::vec2 normalised);
    void fingerUp(long long finger, glm::vec2 normalised);

    // Focus lost while down: the finger is lifted where it last was.
    void cancel();

    bool isDown() const { return down_; }

private:
    void emit(PointerKind kind, glm::vec2 bottomLeftPixel);
    glm::vec2 fromTopLeft(glm::vec2 topLeftPixel) const { return {topLeftPixel.x, size_.y - topLeftPixel.y}; }
    glm::vec2 fromNormalised(glm::vec2 n) const { return fromTopLeft(n * size_); }

    std::vector<PointerEvent>& out_;
    glm::vec2 size_{1.0f};
    glm::vec2 last_{0.0f};
    bool down_ = false;
    PointerSource source_ = PointerSource::Mouse;
    long long finger_ = 0;
};

}  // namespace engine
