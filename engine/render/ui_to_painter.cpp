/*
 * Replays a list of UI draw commands on a UiPainter, in order, converting rectangles, sizes and
 * enums on the way. Positions scale separately on each axis, while font sizes, outlines and corner
 * radii use one common factor. Best-fit text is measured through the same painter to find its
 * size. Rotation happens after painting: the rotator notes where a command's vertices begin, then
 * turns them about the command's centre.
 */
#include "engine/render/ui_to_painter.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

namespace engine {
namespace {

constexpr int kBestFitSteps = 7;   // halvings of the size range: well under a pixel for UI sizes
constexpr float kFitSlack = 0.5f;  // pixels of rounding a fitting text may overrun

// With x scale 2 and y scale 1.5, a rect at (10, 20) of 100 by 40 becomes one at (20, 30) of 200
// by 60.
UiRect scaled(const Rect& r, const UiScale& s) { return {r.x * s.x, r.y * s.y, r.width * s.x, r.height * s.y}; }

FillMethod fillOf(ui::FillMethod m) {
    switch (m) {
        case ui::FillMethod::Horizontal: return FillMethod::Horizontal;
        case ui::FillMethod::Vertical: return FillMethod::Vertical;
        case ui::FillMethod::Radial360: return FillMethod::Radial;
        // Leaves the switch rather than returning, so a value outside the enum also ends as None.
        case ui::FillMethod::None: break;
    }
    return FillMethod::None;
}

FillOrigin originOf(ui::FillOrigin o) {
    switch (o) {
        case ui::FillOrigin::Bottom: return FillOrigin::Bottom;
        case ui::FillOrigin::Right: return FillOrigin::Right;
        case ui::FillOrigin::Top: return FillOrigin::Top;
        case ui::FillOrigin::Left: break;
    }
    return FillOrigin::Left;
}

void paintImage(const ui::UiDrawCommand& c, const UiRect& r, UiPainter& painter, const UiScale& s) {
    UiImage image;
    image.texture = c.texture;
    image.colour = c.colour;
    image.fill = fillOf(c.fill);
    image.fillAmount = c.fillAmount;
    image.fillOrigin = originOf(c.fillOrigin);
    image.clockwise = c.fillClockwise;
    // A radius is one number for both axes, so it takes the common factor; fillAmount is a
    // fraction and needs no scaling.
    image.rounding = c.rounding * s.text;
    painter.image(r, image);
}

void paintText(const ui::UiDrawCommand& c, const UiRect& r, UiPainter& painter, const UiScale& s) {
    if (c.text.empty() || c.fontSize <= 0.0f) return;
    TextStyle style;
    style.size = c.fontSize * s.text;
    // Both limits are scaled first, since r is already in painter pixels. The command's own font
    // size is the upper limit, so fitting only ever shrinks text.
    if (c.bestFit)
        style.size = bestFitSize(painter, c.text, {r.width, r.height}, style.size, c.minFontSize * s.text, c.bold, c.wrap);
    style.colour = c.colour;
    style.align = horizontalAlign(c.alignment);
    style.verticalAlign = verticalAlign(c.alignment);
    style.wrap = c.wrap;
    style.bold = c.bold;
    style.outline = c.outline;
    style.outlineWidth = c.outlineWidth * s.text;
    painter.text(r, c.text, style);
}

void paintOne(const ui::UiDrawCommand& c, UiPainter& painter, const UiScale& s) {
    const UiRect r = scaled(c.rect, s);
    switch (c.kind) {
        case ui::UiDrawKind::Rect: painter.rect(r, c.colour, c.rounding * s.text); break;
        case ui::UiDrawKind::Image: paintImage(c, r, painter, s); break;
        case ui::UiDrawKind::Text: paintText(c, r, painter, s); break;
        // Clips stay open across commands, so the list itself must pair each push with a later
        // pop.
        case ui::UiDrawKind::PushClip: painter.pushClip(r); break;
        case ui::UiDrawKind::PopClip: painter.popClip(); break;
    }
}

// Clip commands emit no shape to turn, and whole turns change nothing: 360 leaves remainder 0 and
// is skipped, while -450 leaves 90 and counts. Only the size of the angle matters here; its sign
// is applied in end().
bool turns(const ui::UiDrawCommand& c) {
    return c.kind != ui::UiDrawKind::PushClip && c.kind != ui::UiDrawKind::PopClip &&
           std::fmod(std::abs(c.rotation), 360.0f) > 0.01f;
}

}  // namespace

// Vertices are appended to the list, so its present size is the index of the first one painted
// next. A single index is kept, so begin/end pairs cannot nest.
void ImGuiBackgroundRotator::begin() { start_ = ImGui::GetBackgroundDrawList()->VtxBuffer.Size; }

void ImGuiBackgroundRotator::end(glm::vec2 centre, float degrees) {
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    // ImGui measures y from the top: on a display 720 high, a centre at y 100 becomes 620.
    const ImVec2 pivot(centre.x, ImGui::GetIO().DisplaySize.y - centre.y);
    // Counter-clockwise with y up is clockwise with ImGui's y down.
    const float radians = -degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    // Moves positions only; colours and texture coordinates stay with their vertices. For 90
    // degrees cs is 0 and sn is -1, so a point 10 to the right of the pivot lands 10 above it on
    // screen.
    for (int i = start_; i < list->VtxBuffer.Size; ++i) {
        ImVec2& p = list->VtxBuffer[i].pos;
        const float dx = p.x - pivot.x;
        const float dy = p.y - pivot.y;
        p = ImVec2(pivot.x + dx * cs - dy * sn, pivot.y + dx * sn + dy * cs);
    }
}

// From 1920x1080 to 960x720, x is 0.5, y about 0.67 and text 0.5: the smaller factor keeps text
// from outgrowing its rect on the tighter axis. An axis with no screen size keeps its default
// scale.
UiScale UiScale::between(glm::vec2 screenPixels, glm::vec2 painterPixels) {
    UiScale s;
    if (screenPixels.x > 0.0f) s.x = painterPixels.x / screenPixels.x;
    if (screenPixels.y > 0.0f) s.y = painterPixels.y / screenPixels.y;
    s.text = std::min(s.x, s.y);
    return s;
}

TextAlign horizontalAlign(ui::TextAnchor anchor) {
    switch (anchor) {
        case ui::TextAnchor::UpperLeft:
        case ui::TextAnchor::MiddleLeft:
        case ui::TextAnchor::LowerLeft: return TextAlign::Left;
        case ui::TextAnchor::UpperRight:
        case ui::TextAnchor::MiddleRight:
        case ui::TextAnchor::LowerRight: return TextAlign::Right;
        default: return TextAlign::Centre;
    }
}

TextVerticalAlign verticalAlign(ui::TextAnchor anchor) {
    switch (anchor) {
        case ui::TextAnchor::UpperLeft:
        case ui::TextAnchor::UpperCenter:
        case ui::TextAnchor::UpperRight: return TextVerticalAlign::Top;
        case ui::TextAnchor::LowerLeft:
        case ui::TextAnchor::LowerCenter:
        case ui::TextAnchor::LowerRight: return TextVerticalAlign::Bottom;
        default: return TextVerticalAlign::Middle;
    }
}

float bestFitSize(UiPainter& painter, std::string_view text, glm::vec2 box, float size, float minSize, bool bold,
                  bool wrap) {
    // The upper bound is at least 1 because std::clamp needs its limits in order. A minimum of 0
    // becomes 1, and a minimum of 40 with size 24 becomes 24.
    minSize = std::clamp(minSize, 1.0f, std::max(size, 1.0f));
    const auto fits = [&](float s) {
        const glm::vec2 m = painter.measureText(text, s, bold, wrap ? box.x : 0.0f);
        return m.x <= box.x + kFitSlack && m.y <= box.y + kFitSlack;
    };
    if (fits(size)) return size;
    // The minimum is a floor: text too big even at that size is returned at it and may overflow
    // the box.
    if (!fits(minSize)) return minSize;
    // Bisection that keeps low fitting and high not. From 10 to 42 with a true limit of 20, it
    // tries 26, 18, 22, 20 and so on; seven halvings leave a gap of 32 / 128 = 0.25 pixels.
    float low = minSize;  // fits
    float high = size;    // does not
    for (int i = 0; i < kBestFitSteps; ++i) {
        const float mid = (low + high) * 0.5f;
        (fits(mid) ? low : high) = mid;
    }
    // Low rather than the midpoint, because low has been measured to fit.
    return low;
}

// Later commands land over earlier ones, so list order is paint order. A null rotator paints
// everything upright.
void paintUiCommands(std::span<const ui::UiDrawCommand> commands, UiPainter& painter, const UiScale& scale,
                     UiRotator* rotator) {
    for (const auto& c : commands) {
        const bool rotate = rotator != nullptr && turns(c);
        // Must come directly before the painting, so that end() turns this command's vertices and
        // no others.
        if (rotate) rotator->begin();
        paintOne(c, painter, scale);
        if (rotate) {
            const glm::vec2 centre = c.rect.center();
            rotator->end({centre.x * scale.x, centre.y * scale.y}, c.rotation);
        }
    }
}

}  // namespace engine
