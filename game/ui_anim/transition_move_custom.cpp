/*
 * Drives the object's world position between two points that are refreshed from the reference
 * objects at each showing.
 */
#include "game/ui_anim/transition_move_custom.h"
#include "engine/object/reflector.h"

// An unset reference leaves its stored point as it was, so from and to can also be given directly.
void TransitionMoveCUSTOM::takePoints() {
    if (_from) from = glm::vec2(_from->transform().position());
    if (_to) to = glm::vec2(_to->transform().position());
}

void TransitionMoveCUSTOM::OnEnable() {
    // Must precede playForward, or the move would start with the points of the last showing.
    takePoints();
    playForward();
}

void TransitionMoveCUSTOM::place(glm::vec2 p) {
    const glm::vec3 world = transform().position();
    transform().setPosition({p.x, p.y, world.z});
}

void TransitionMoveCUSTOM::reflect(engine::Reflector<TransitionMoveCUSTOM>& r) {
    reflectTween(r);
    r.field("_from", &TransitionMoveCUSTOM::_from)
        .field("_to", &TransitionMoveCUSTOM::_to)
        .field("from", &TransitionMoveCUSTOM::from)
        .field("to", &TransitionMoveCUSTOM::to)
        .method("resetPositionToBegin", &TransitionMoveCUSTOM::resetPositionToBegin)
        .method("resetPositionToEnd", &TransitionMoveCUSTOM::resetPositionToEnd);
}
