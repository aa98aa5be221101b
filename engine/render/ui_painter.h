#pragma once
// What UI code draws with, between UiLayer::beginFrame and endFrame. Coordinates are window
// pixels with (0, 0) at the bottom left and y up, the same as pointer events. Nothing here needs
// the renderer, so widgets can be drawn against a stand-in painter in tests.
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/texture_desc.h"

namespace engine {

struct UiRect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom
    float width = 0.0f;
    float height = 0.0f;

    float right() const { return x + width; }
    float top() const { return y + height; }
    glm::vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= right() && p.y >= y && p.y <= top(); }
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

// Where the fill starts: Horizontal uses Left or Right, Vertical Bottom or Top, Radial any
// (the middle of that edge).
enum class FillOrigin { Bottom, Right, Top, Left };

struct UiImage {
    TextureDesc texture;       // kind None: the colour alone
    glm::vec4 colour{1.0f};    // tints the texture
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;   // 0..1
    FillOrigin fillOrigin = FillOrigin::Left;
    bool clockwise = true;     // radial only
    float rounding = 0.0f;     // corner radius in pixels, unfilled images only
};

enum class TextAlign { Left, Centre, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 32.0f;  // pixel height of a line
    glm::vec4 colour{1.0f};
    TextAlign align = TextAlign::Centre;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool wrap = true;  // break lines to the rect's width
    bool bold = false;
    glm::vec4 outline{0.0f};  // alpha 0: none
    float outlineWidth = 2.0f;
};

class UiPainter {
public:
    virtual ~UiPainter() = default;

    virtual void rect(const UiRect& r, const glm::vec4& colour, float rounding = 0.0f) = 0;
    virtual void rectOutline(const UiRect& r, const glm::vec4& colour, float thickness, float rounding = 0.0f) = 0;
    // A vertical gradient, top colour to bottom colour.
    virtual void gradientRect(const UiRect& r, const glm::vec4& top, const glm::vec4& bottom) = 0;
    virtual void image(const UiRect& r, const UiImage& image) = 0;
    virtual void text(const UiRect& r, std::string_view text, const TextStyle& style) = 0;
    // Width and height the text takes; wrapWidth 0 keeps it on one line per explicit break.
    virtual glm::vec2 measureText(std::string_view text, float size, bool bold, float wrapWidth = 0.0f) = 0;
    virtual void circle(glm::vec2 centre, float radius, const glm::vec4& colour) = 0;
    virtual void circleOutline(glm::vec2 centre, float radius, const glm::vec4& colour, float thickness) = 0;
    virtual void line(glm::vec2 from, glm::vec2 to, const glm::vec4& colour, float thickness) = 0;
    // Drawing outside the innermost clip rect is cut away; clips nest.
    virtual void pushClip(const UiRect& r) = 0;
    virtual void popClip() = 0;

    virtual glm::vec2 screenSize() const = 0;
};

}  // namespace engine
