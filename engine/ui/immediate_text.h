#pragma once
// A line of text drawn straight onto the screen in a corner, over every canvas, at a pixel size
// (the frame-time display). onRedraw runs each time the UI is drawn, so the text can be
// refreshed exactly at the redraw.
#include <functional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/object/component.h"
#include "engine/ui/ui_types.h"

namespace engine::ui {

class ImmediateText : public Component {
    TT_COMPONENT(ImmediateText)
public:
    std::string text;
    TextAnchor corner = TextAnchor::UpperLeft;
    float fontSize = 28.0f;  // pixels
    glm::vec4 color{1.0f, 1.0f, 0.2f, 1.0f};
    float margin = 12.0f;  // pixels from the screen edges
    std::function<void()> onRedraw;

    void OnEnable() override;
    void OnDisable() override;
    static void reflect(Reflector<ImmediateText>& r);
};

}  // namespace engine::ui
