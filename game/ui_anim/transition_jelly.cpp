/*
 * Applies the eased size to the object's local scale, each axis on its own.
 */
#include "game/ui_anim/transition_jelly.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"

// The result is not clamped: with OutBack or OutElastic the scale swings past `to` before
// settling, so the object briefly overshoots its final size.
void TransitionJelly::applyAt(float t, float d, EaseType ease) {
    transform().setLocalScale(Easing::changeVector3(ease, from, to, t, d));
}
void TransitionJelly::applyFrom() { transform().setLocalScale(from); }
void TransitionJelly::applyTo() { transform().setLocalScale(to); }

void TransitionJelly::reflect(engine::Reflector<TransitionJelly>& r) {
    reflectTween(r);
    r.field("from", &TransitionJelly::from)
        .field("to", &TransitionJelly::to)
        .method("resetPositionToBegin", &TransitionJelly::resetPositionToBegin)
        .method("resetPositionToEnd", &TransitionJelly::resetPositionToEnd);
}
