/*
 * Drives a rotation through one TweenRun: enabling starts either an endless turn or a decaying
 * shake, and Update feeds the run the unscaled frame time. Both shakes go through punch, which
 * reads the angles at the moment of the call, so a shake swings about wherever the object then
 * stands. Starting a move replaces the one in progress, because they share the single run.
 */
#include "game/ui_anim/tween_rotation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"

float TweenRotation::PunchOffset(float u, int vibratoCount, float elastic) {
    // The count is the number of half waves, and at least one is kept so that a count of 0 still
    // moves. With 2, u = 0.25 gives a sine of 1 and an offset of 0.75; u = 0.75 gives -1 and, at
    // elasticity 0.5, an offset of -0.125.
    const float wave = std::sin(std::numbers::pi_v<float> * static_cast<float>(std::max(vibratoCount, 1)) * u);
    // The swings past the start are as strong as the elasticity allows.
    const float swing = wave < 0.0f ? wave * std::clamp(elastic, 0.0f, 1.0f) : wave;
    // The fade reaches 0 at u = 1, so the last step lands exactly on the start angles.
    return swing * (1.0f - u);
}

void TweenRotation::OnEnable() {
    if (!isLoop) {
        RotateUI(_toRotation, speed, vibrato, elasticity);
        return;
    }
    // Both callbacks must share one base, hence the shared pointer: onEnd advances it after each
    // full turn and the next pass starts there. With a turn of 15 degrees the passes run 0 to 15,
    // then 15 to 30, without a jump back.
    auto base = std::make_shared<glm::vec3>(transform().localEulerAngles());
    run_.begin(speed, EaseType::Linear, [this, base](float k) { transform().setLocalEulerAngles(*base + _toRotation * k); });
    // begin leaves repeat and onEnd as they were, so they are set here separately.
    run_.repeat = true;
    run_.onEnd = [base, this] { *base += _toRotation; };
}

void TweenRotation::RotateUI(glm::vec3 strength, float duration, int vibratoCount, float elastic) {
    punch(strength, duration, vibratoCount, elastic, false);
}

void TweenRotation::RotateBackUI(glm::vec3 strength, float duration, int vibratoCount, float elastic) {
    punch(strength, duration, vibratoCount, elastic, true);
}

void TweenRotation::punch(glm::vec3 strength, float duration, int vibratoCount, float elastic, bool hideAfter) {
    const glm::vec3 start = transform().localEulerAngles();
    // A loop may have left repeat on; with it still set the run would start over at its end and
    // never reach the finish that hides the object.
    run_.repeat = false;
    run_.begin(
        duration, EaseType::Linear,
        [this, start, strength, vibratoCount, elastic](float k) {
            transform().setLocalEulerAngles(start + strength * PunchOffset(k, vibratoCount, elastic));
        },
        hideAfter ? std::function<void()>([this] { gameObject()->SetActive(false); }) : nullptr);
}

void TweenRotation::Update() { run_.step(engine().clock().unscaledDeltaTime()); }

void TweenRotation::reflect(engine::Reflector<TweenRotation>& r) {
    r.field("_fromRotation", &TweenRotation::_fromRotation)
        .field("_toRotation", &TweenRotation::_toRotation)
        .field("speed", &TweenRotation::speed)
        .field("close_speed", &TweenRotation::close_speed)
        .field("vibrato", &TweenRotation::vibrato)
        .field("elasticity", &TweenRotation::elasticity)
        .field("isLoop", &TweenRotation::isLoop)
        .method("RotateUI", &TweenRotation::RotateUI)
        .method("RotateBackUI", &TweenRotation::RotateBackUI)
        .method("Cancel", &TweenRotation::Cancel);
}
