/*
 * Sets the object's local scale to the eased size, or directly to either end.
 */
#include "game/ui_anim/transition_scale.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"

void TransitionScale::applyAt(float t, float d, EaseType ease) {
    transform().setLocalScale(Easing::changeVector3(ease, from, to, t, d));
}
void TransitionScale::applyFrom() { transform().setLocalScale(from); }
void TransitionScale::applyTo() { transform().setLocalScale(to); }

void TransitionScale::reflect(engine::Reflector<TransitionScale>& r) {
    reflectTween(r);
    r.field("from", &TransitionScale::from)
        .field("to", &TransitionScale::to)
        .method("resetPositionToBegin", &TransitionScale::resetPositionToBegin)
        .method("resetPositionToEnd", &TransitionScale::resetPositionToEnd);
}
