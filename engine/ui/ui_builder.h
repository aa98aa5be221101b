#pragma once
// Helpers for scene builders: a canvas, panels, images, texts, buttons, sliders and scroll views
// in the game's look (bold rounded buttons, bright colours), placed in canvas units.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {
class World;
}

namespace engine::ui {

// Where a widget goes inside its parent.
struct Placement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};

    // Centred on an anchor point of the parent (0..1 each way) with a fixed size.
    static Placement At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        return {anchor, anchor, glm::vec2(0.5f), position, size};
    }
    static Placement Centre(glm::vec2 position, glm::vec2 size) { return At(glm::vec2(0.5f), position, size); }
    // Fills the parent, inset by margins (left, bottom) and (right, top).
    static Placement Fill(glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f)) {
        return {glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), (insetMin - insetMax) * 0.5f, -(insetMin + insetMax)};
    }
    // A band across the top or bottom of the parent, height units tall.
    static Placement Top(float height, float inset = 0.0f) {
        return {glm::vec2(0.0f, 1.0f), glm::vec2(1.0f), glm::vec2(0.5f, 1.0f), glm::vec2(0.0f, -inset), glm::vec2(0.0f, height)};
    }
    static Placement Bottom(float height, float inset = 0.0f) {
        return {glm::vec2(0.0f), glm::vec2(1.0f, 0.0f), glm::vec2(0.5f, 0.0f), glm::vec2(0.0f, inset), glm::vec2(0.0f, height)};
    }
};

namespace palette {
inline constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr glm::vec4 kPanel{0.13f, 0.16f, 0.31f, 0.96f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kGreen{0.30f, 0.78f, 0.31f, 1.0f};
inline constexpr glm::vec4 kOrange{1.0f, 0.60f, 0.12f, 1.0f};
inline constexpr glm::vec4 kRed{0.91f, 0.26f, 0.24f, 1.0f};
inline constexpr glm::vec4 kBlue{0.20f, 0.55f, 0.95f, 1.0f};
inline constexpr glm::vec4 kYellow{1.0f, 0.84f, 0.20f, 1.0f};
inline constexpr glm::vec4 kGrey{0.55f, 0.58f, 0.64f, 1.0f};
}  // namespace palette

// Adds (or reuses) the object's RectTransform and places it.
RectTransform& Place(GameObject& object, const Placement& placement);

// A root canvas at the reference resolution.
Canvas& CreateCanvas(World& world, const std::string& name, int sortingOrder = 0, GameObject* parent = nullptr);
// A panel filling its parent; with a colour of alpha > 0 it has a backdrop image that takes
// presses, so the widgets under it cannot be clicked through it.
GameObject& CreatePanel(GameObject& parent, const std::string& name, glm::vec4 backdrop = palette::kClear,
                        const Placement& placement = Placement::Fill());
Image& CreateImage(GameObject& parent, const std::string& name, glm::vec4 colour, const Placement& placement,
                   float cornerRadius = 0.0f);
Text& CreateText(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                 const Placement& placement, glm::vec4 colour = palette::kWhite,
                 TextAnchor alignment = TextAnchor::MiddleCenter);
// A rounded button with a bold label child named "Text".
Button& CreateButton(GameObject& parent, const std::string& name, const std::string& label, const Placement& placement,
                     glm::vec4 colour = palette::kGreen, float fontSize = 56.0f);
// A horizontal bar filled from the left by fillAmount (child "Fill").
Image& CreateFillBar(GameObject& parent, const std::string& name, const Placement& placement,
                     glm::vec4 background = palette::kGrey, glm::vec4 fill = palette::kYellow);
// A slider with a track, a fill ("Fill Area/Fill") and a handle ("Handle Slide Area/Handle").
Slider& CreateSlider(GameObject& parent, const std::string& name, const Placement& placement,
                     float minValue = 0.0f, float maxValue = 1.0f, float value = 0.0f);
// A vertical scroll view: this object (the viewport, clipping), a child "Content" anchored at the
// top with the given height, and a scroll bar child "Scrollbar" on the right.
ScrollRect& CreateScrollView(GameObject& parent, const std::string& name, const Placement& placement,
                             float contentHeight, glm::vec4 background = palette::kClear);

}  // namespace engine::ui
