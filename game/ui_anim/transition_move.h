#pragma once
// The object's anchored position (its local x and y without a rect) eased between two points.
#include <glm/vec2.hpp>

#include "game/ui_anim/base_tween.h"

class TransitionMove : public BaseTween {
    TT_COMPONENT(TransitionMove)
public:
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};

    void resetPositionToBegin() { applyFrom(); }
    void resetPositionToEnd() { applyTo(); }

    static void reflect(engine::Reflector<TransitionMove>& r);

protected:
    void applyAt(float t, float d, EaseType ease) override { place(Easing::changeVector2(ease, from, to, t, d)); }
    void applyFrom() override { place(from); }
    void applyTo() override { place(to); }

private:
    void place(glm::vec2 p);
};
