/*
 * Turns the object by easing Euler angles, picking the vector or the single-angle pair afresh at
 * each step.
 */
#include "game/ui_anim/transition_rotate.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"

void TransitionRotate::applyAt(float t, float d, EaseType ease) {
    // One differing component is enough to choose the vectors. If both are (0, 0, 90) they count
    // as equal, and the turn runs from `from` to `to` about z instead.
    const bool byVector = _from != _to;
    const glm::vec3 start = byVector ? _from : glm::vec3(0.0f, 0.0f, from);
    const glm::vec3 end = byVector ? _to : glm::vec3(0.0f, 0.0f, to);
    transform().setLocalEulerAngles(Easing::changeVector3(ease, start, end, t, d));
}

void TransitionRotate::reflect(engine::Reflector<TransitionRotate>& r) {
    reflectTween(r);
    r.field("from", &TransitionRotate::from)
        .field("to", &TransitionRotate::to)
        .field("_from", &TransitionRotate::_from)
        .field("_to", &TransitionRotate::_to)
        .method("resetPositionToBegin", &TransitionRotate::resetPositionToBegin)
        .method("resetPositionToEnd", &TransitionRotate::resetPositionToEnd);
}
