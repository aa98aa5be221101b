/*
 * Writes the eased colour, alpha included, to the object's Graphic.
 */
#include "game/ui_anim/transition_color.h"

#include <glm/common.hpp>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/ui/graphic.h"

// Each channel is clamped separately, since back and elastic curves overshoot their end values. An
// object without a Graphic is left alone.
void TransitionColor::setColour(glm::vec4 c) {
    if (auto* graphic = GetComponent<engine::ui::Graphic>()) graphic->color = glm::clamp(c, 0.0f, 1.0f);
}

void TransitionColor::reflect(engine::Reflector<TransitionColor>& r) {
    reflectTween(r);
    r.field("from", &TransitionColor::from)
        .field("to", &TransitionColor::to)
        .method("resetColorToBegining", &TransitionColor::resetColorToBegining)
        .method("resetColorToEnd", &TransitionColor::resetColorToEnd);
}
