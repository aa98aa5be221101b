#pragma once
// A spin when shown: endless turns by _toRotation per `speed` seconds when isLoop, else a punch
// (a shake about the start that dies away). Cancel punches back and hides the object.
#include <glm/vec3.hpp>

#include "engine/object/component.h"
#include "game/ui_anim/tween_run.h"

class TweenRotation : public engine::Component {
    TT_COMPONENT(TweenRotation)
public:
    glm::vec3 _fromRotation{0.0f};
    glm::vec3 _toRotation{0.0f, 0.0f, 15.0f};
    float speed = 0.5f;
    float close_speed = 0.3f;
    int vibrato = 10;
    float elasticity = 1.0f;
    bool isLoop = false;

    // The offset of a punch of strength 1 at share u of its time.
    static float PunchOffset(float u, int vibrato, float elasticity);

    void OnEnable() override;
    void OnDisable() override { run_.stop(); }
    void Update() override;
    void RotateUI(glm::vec3 punch, float duration, int vibratoCount, float elastic);
    void RotateBackUI(glm::vec3 punch, float duration, int vibratoCount, float elastic);
    void Cancel() { RotateBackUI(_fromRotation, close_speed, vibrato, elasticity); }

    static void reflect(engine::Reflector<TweenRotation>& r);

private:
    void punch(glm::vec3 strength, float duration, int vibratoCount, float elastic, bool hideAfter);
    TweenRun run_;
};
