#pragma once
// Plays its object's "RotatingObstacle" clip at its own speed from the clip's end when it is
// switched on; a reversed one waits a moment and plays it backwards.
#include "engine/object/component.h"

class AnimationSpeedHandler : public engine::Component {
    TT_COMPONENT(AnimationSpeedHandler)
public:
    static constexpr const char* kClip = "RotatingObstacle";
    static constexpr float kReverseDelay = 1.5f;

    float speed = 1.0f;
    bool reverseAnim = false;

    void OnEnable() override;
    void OnDisable() override;

    static void reflect(engine::Reflector<AnimationSpeedHandler>& r);

private:
    void playFromTheEnd(float at);
    bool warned_ = false;
};
