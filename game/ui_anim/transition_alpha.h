#pragma once
// The opacity of the object's picture or text eased between two values.
#include "game/ui_anim/base_tween.h"

class TransitionAlpha : public BaseTween {
    TT_COMPONENT(TransitionAlpha)
public:
    float from = 0.0f;
    float to = 1.0f;

    void resetPositionToBegin() { applyFrom(); }
    void resetPositionToEnd() { applyTo(); }

    static void reflect(engine::Reflector<TransitionAlpha>& r);

protected:
    void applyAt(float t, float d, EaseType ease) override { setAlpha(Easing::changeValue(ease, from, to, t, d)); }
    void applyFrom() override { setAlpha(from); }
    void applyTo() override { setAlpha(to); }

private:
    void setAlpha(float a);
};
