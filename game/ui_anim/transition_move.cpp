/*
 * Places the object at the eased point, through its RectTransform when it has one.
 */
#include "game/ui_anim/transition_move.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/ui/rect_transform.h"

// With a rect, p is an anchored position; without one it is a local position, and the current z is
// kept so the object's depth survives.
void TransitionMove::place(glm::vec2 p) {
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
        rect->setAnchoredPosition(p);
        return;
    }
    const glm::vec3 local = transform().localPosition();
    transform().setLocalPosition({p.x, p.y, local.z});
}

void TransitionMove::reflect(engine::Reflector<TransitionMove>& r) {
    reflectTween(r);
    r.field("from", &TransitionMove::from)
        .field("to", &TransitionMove::to)
        .method("resetPositionToBegin", &TransitionMove::resetPositionToBegin)
        .method("resetPositionToEnd", &TransitionMove::resetPositionToEnd);
}
