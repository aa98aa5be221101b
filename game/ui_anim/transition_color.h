/*
 * Eases all four channels together, and sends tween steps and resets alike through setColour, so
 * both get the same clamping.
 */
#pragma once
// The colour of the object's picture or text eased between two colours.
#include <glm/vec4.hpp>

#include "game/ui_anim/base_tween.h"

class TransitionColor : public BaseTween {
    TT_COMPONENT(TransitionColor)
public:
    // Both ends default to opaque white, which shows no change until one is set.
    glm::vec4 from{1.0f};
    glm::vec4 to{1.0f};

    void resetColorToBegining() { applyFrom(); }
    void resetColorToEnd() { applyTo(); }

    static void reflect(engine::Reflector<TransitionColor>& r);

protected:
    void applyAt(float t, float d, EaseType ease) override { setColour(Easing::changeVector4(ease, from, to, t, d)); }
    void applyFrom() override { setColour(from); }
    void applyTo() override { setColour(to); }

private:
    void setColour(glm::vec4 c);
};
