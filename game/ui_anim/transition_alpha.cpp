/*
 * Writes the eased opacity into the alpha of the object's Graphic, leaving its other colour
 * channels alone.
 */
#include "game/ui_anim/transition_alpha.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/ui/graphic.h"

// Overshooting curves leave the 0 to 1 range, so -0.1 becomes 0; without a Graphic nothing
// changes.
void TransitionAlpha::setAlpha(float a) {
    if (auto* graphic = GetComponent<engine::ui::Graphic>()) graphic->color.a = std::clamp(a, 0.0f, 1.0f);
}

void TransitionAlpha::reflect(engine::Reflector<TransitionAlpha>& r) {
    reflectTween(r);
    r.field("from", &TransitionAlpha::from)
        .field("to", &TransitionAlpha::to)
        .method("resetPositionToBegin", &TransitionAlpha::resetPositionToBegin)
        .method("resetPositionToEnd", &TransitionAlpha::resetPositionToEnd);
}
