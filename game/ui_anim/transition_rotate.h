#pragma once
// The object's local rotation eased between two angles: the Euler angles _from and _to when
// they differ, else a turn about z from the angle `from` to `to` (degrees).
#include <glm/vec3.hpp>

#include "game/ui_anim/base_tween.h"

class TransitionRotate : public BaseTween {
    TT_COMPONENT(TransitionRotate)
public:
    float from = 0.0f;
    float to = 0.0f;
    glm::vec3 _from{0.0f};
    glm::vec3 _to{0.0f};

    void resetPositionToBegin() { applyFrom(); }
    void resetPositionToEnd() { applyTo(); }

    static void reflect(engine::Reflector<TransitionRotate>& r);

protected:
    void applyAt(float t, float d, EaseType ease) override;
    void applyFrom() override { applyAt(0.0f, 1.0f, EaseType::Linear); }
    void applyTo() override { applyAt(1.0f, 1.0f, EaseType::Linear); }
};
