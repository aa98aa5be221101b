/*
 * Grows the object on enable and shrinks it on Cancel, both through scaleTo, which hands a linear
 * blend between two sizes to the shared TweenRun. Update advances that run with unscaled time, and
 * the closing run hides the parent only when its last step is done.
 */
#include "game/ui_anim/tween_scaling.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"

void TweenScaling::OnEnable() {
    transform().setLocalScale(_fromSize);
    scaleTo(_toSize, speed, openEasingType, false);
}

// The scale is put back here as well as in OnEnable, so an object hidden halfway does not keep a
// partial size.
void TweenScaling::OnDisable() {
    run_.stop();
    transform().setLocalScale(_fromSize);
}

void TweenScaling::Cancel() { scaleTo(_fromSize, close_Speed, closeEasingType, true); }

void TweenScaling::scaleTo(glm::vec3 size, float seconds, EaseType ease, bool hideAfter) {
    // Starting from the present scale lets a Cancel during the opening shrink from the size
    // reached so far.
    const glm::vec3 start = transform().localScale();
    run_.begin(
        seconds, ease, [this, start, size](float k) { transform().setLocalScale(start + (size - start) * k); },
        hideAfter ? std::function<void()>([this] {
            // An object without a parent hides itself instead.
            engine::GameObject* parent = gameObject()->parent();
            (parent ? parent : gameObject())->SetActive(false);
        })
                  : nullptr);
}

void TweenScaling::Update() { run_.step(engine().clock().unscaledDeltaTime()); }

void TweenScaling::reflect(engine::Reflector<TweenScaling>& r) {
    r.field("_fromSize", &TweenScaling::_fromSize)
        .field("_toSize", &TweenScaling::_toSize)
        .field("speed", &TweenScaling::speed)
        .field("close_Speed", &TweenScaling::close_Speed)
        .field("vibrato", &TweenScaling::vibrato)
        .field("elasticity", &TweenScaling::elasticity)
        .field("openEasingType", &TweenScaling::openEasingType)
        .field("closeEasingType", &TweenScaling::closeEasingType)
        .method("Cancel", &TweenScaling::Cancel);
}
