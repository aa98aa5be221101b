#pragma once
// A text label. Sizes are canvas units; the renderer wraps it to the rect and, with bestFit,
// shrinks it down to minFontSize until it fits. Texts do not take presses unless raycastTarget
// is set (a button's label passes its press to the button either way).
#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_types.h"

namespace engine::ui {

class Text : public Graphic {
    TT_COMPONENT(Text)
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string content, float size = 48.0f, glm::vec4 colour = glm::vec4(1.0f))
        : text(std::move(content)), fontSize(size) {
        color = colour;
        raycastTarget = false;
    }

    std::string text;
    float fontSize = 48.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    bool bestFit = false;
    float minFontSize = 10.0f;
    glm::vec4 outlineColor{0.0f};  // alpha 0: no outline
    float outlineWidth = 2.0f;     // canvas units

    static void reflect(Reflector<Text>& r);
};

}  // namespace engine::ui
