#pragma once
// Draws the UI module's draw list through a UiPainter, in order. The list is in engine screen
// pixels (the framebuffer); the painter works in window pixels, so everything is scaled by
// painter size / screen size. Both count y up from the bottom left.
#include <span>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/ui_painter.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

// Turns what the painter drew between begin and end around a point; the ImGui painter has one,
// a stand-in painter may go without (then rotated widgets are drawn upright).
class UiRotator {
public:
    virtual ~UiRotator() = default;
    virtual void begin() = 0;
    // Counter-clockwise degrees around a point in painter pixels (y up).
    virtual void end(glm::vec2 centre, float degrees) = 0;
};

// Rotates what the UiLayer's painter draws (ImGui's background list of the current frame).
class ImGuiBackgroundRotator final : public UiRotator {
public:
    void begin() override;
    void end(glm::vec2 centre, float degrees) override;

private:
    int start_ = 0;
};

struct UiScale {
    float x = 1.0f;
    float y = 1.0f;
    float text = 1.0f;  // font sizes and line widths: the smaller of x and y

    static UiScale between(glm::vec2 screenPixels, glm::vec2 painterPixels);
};

TextAlign horizontalAlign(ui::TextAnchor anchor);
TextVerticalAlign verticalAlign(ui::TextAnchor anchor);

// The largest size from `size` down to `minSize` at which the text fits the box (the smallest
// when none does).
float bestFitSize(UiPainter& painter, std::string_view text, glm::vec2 box, float size, float minSize, bool bold,
                  bool wrap);

void paintUiCommands(std::span<const ui::UiDrawCommand> commands, UiPainter& painter, const UiScale& scale,
                     UiRotator* rotator = nullptr);

}  // namespace engine
