#pragma once
// What the UI looks like this frame, as plain commands in drawing order (later on top). All
// positions are screen pixels with (0, 0) at the bottom left and y up. Text views point into the
// widgets and stay valid until game code runs again (draw them in the same frame).
#include <cstdint>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/anim/texture_desc.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_types.h"

namespace engine::ui {

enum class UiDrawKind : std::uint8_t {
    Rect,      // a plain (maybe rounded) rectangle: an Image without a sprite and without a fill
    Image,     // a sprite and/or a fill
    Text,
    PushClip,  // later commands are cut to rect until the matching PopClip (clips nest)
    PopClip,
};

struct UiDrawCommand {
    UiDrawKind kind = UiDrawKind::Rect;
    Rect rect;               // before rotation
    float rotation = 0.0f;   // degrees, counter-clockwise around the rect's centre
    glm::vec4 colour{1.0f};  // tints the texture; the widget's colour times its pressed/disabled tint

    // Rect and Image.
    float rounding = 0.0f;  // corner radius, pixels
    TextureDesc texture;    // kind None: the colour alone
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;

    // Text.
    std::string_view text;
    float fontSize = 0.0f;  // pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    bool bestFit = false;
    float minFontSize = 0.0f;  // pixels
    glm::vec4 outline{0.0f};   // alpha 0: none
    float outlineWidth = 0.0f; // pixels
};

}  // namespace engine::ui
