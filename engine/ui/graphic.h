#pragma once
// Something drawn on a canvas (an Image or a Text): a colour, and whether it takes pointer
// presses (raycastTarget). A selectable on the same object tints it for its pressed and
// disabled looks.
#include <glm/vec4.hpp>

#include "engine/anim/animatable.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class Graphic : public UiBehaviour, public AnimatedColour {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    WidgetKind widgetKind() const override { return WidgetKind::Graphic; }
    // The colour drawn: color times the selectable's tint.
    glm::vec4 drawColor() const { return color * tint_; }
    void setTint(const glm::vec4& tint) { tint_ = tint; }
    const glm::vec4& tint() const { return tint_; }

    glm::vec4 animatedColour() const override { return color; }
    void setAnimatedColour(const glm::vec4& c) override { color = c; }

private:
    glm::vec4 tint_{1.0f};
};

}  // namespace engine::ui
