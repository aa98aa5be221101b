#pragma once
// A panel that grows to _toSize when shown; Cancel shrinks it to _fromSize and hides its
// parent. A plain hide puts it straight back at _fromSize (a hidden object gets no frames).
#include <glm/vec3.hpp>

#include "engine/object/component.h"
#include "game/ui_anim/easing.h"
#include "game/ui_anim/tween_run.h"

class TweenScaling : public engine::Component {
    TT_COMPONENT(TweenScaling)
public:
    glm::vec3 _fromSize{0.0f};
    glm::vec3 _toSize{1.0f};
    float speed = 0.3f;
    float close_Speed = 0.2f;
    int vibrato = 10;
    float elasticity = 1.0f;
    EaseType openEasingType = EaseType::OutBack;
    EaseType closeEasingType = EaseType::InBack;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Cancel();

    static void reflect(engine::Reflector<TweenScaling>& r);

private:
    void scaleTo(glm::vec3 size, float seconds, EaseType ease, bool hideAfter);
    TweenRun run_;
};
