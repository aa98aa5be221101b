/*
 * Draws UI shapes, images and text into an ImGui draw list, converting from y-up to y-down
 * coordinates on the way. beginFrame() sets the list and display size that the drawing calls use,
 * and endFrame() drops the list, so drawing belongs between the two. Text passes through layOut(),
 * which leaves line ranges and widths in lines_ for measureText() and drawLines(). Partly filled
 * images are drawn as a polygon from fillPolygon().
 */
#include "engine/render/imgui_painter.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/render/fill_geometry.h"
#include "engine/render/texture_cache.h"
#include "engine/render/ui_fonts.h"

namespace engine {
namespace {

ImU32 packed(const glm::vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

ImTextureID textureId(unsigned int glName) {
    // The name is widened to pointer size first, so that the cast to ImGui's id type does not
    // change the width.
    return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(glName));
}

}  // namespace

// ImGui counts y down from the top; ours counts up from the bottom.
namespace {
// With a height of 600, a rect from y 100 to 150 spans 450 to 500 in ImGui. Its upper edge becomes
// the smaller y, so the corners are built from top() and y, in that order.
struct Flip {
    float height;
    ImVec2 point(glm::vec2 p) const { return {p.x, height - p.y}; }
    ImVec2 topLeft(const UiRect& r) const { return {r.x, height - r.top()}; }
    ImVec2 bottomRight(const UiRect& r) const { return {r.right(), height - r.y}; }
};
}  // namespace

void ImGuiPainter::beginFrame(ImDrawList* list, glm::vec2 displaySize) {
    list_ = list;
    display_ = displaySize;
    clipDepth_ = 0;
}

void ImGuiPainter::endFrame() {
    // A clip left pushed would trip ImGui's own checks; close it here.
    while (clipDepth_ > 0) popClip();
    // The list must stay set until the loop above is done, since popClip() uses it.
    list_ = nullptr;
}

void ImGuiPainter::rect(const UiRect& r, const glm::vec4& colour, float rounding) {
    const Flip f{display_.y};
    list_->AddRectFilled(f.topLeft(r), f.bottomRight(r), packed(colour), rounding);
}

void ImGuiPainter::rectOutline(const UiRect& r, const glm::vec4& colour, float thickness, float rounding) {
    const Flip f{display_.y};
    list_->AddRect(f.topLeft(r), f.bottomRight(r), packed(colour), rounding, 0, thickness);
}

void ImGuiPainter::gradientRect(const UiRect& r, const glm::vec4& top, const glm::vec4& bottom) {
    const Flip f{display_.y};
    const ImU32 t = packed(top);
    const ImU32 b = packed(bottom);
    // ImGui takes the corners clockwise from the top left, hence two top colours and then two
    // bottom ones.
    list_->AddRectFilledMultiColor(f.topLeft(r), f.bottomRight(r), t, t, b, b);
}

void ImGuiPainter::image(const UiRect& r, const UiImage& img) {
    const unsigned int texture = textures_.glTexture(img.texture);
    const ImU32 colour = packed(img.colour);
    // A full image takes the ordinary path below, the one that applies rounding.
    if (img.fill != FillMethod::None && img.fillAmount < 1.0f) {
        drawFill(r, img, texture, colour);
        return;
    }
    const Flip f{display_.y};
    // Textures keep v = 0 at the bottom, so the top edge samples v = 1.
    const ImVec2 uvTopLeft(0.0f, 1.0f);
    const ImVec2 uvBottomRight(1.0f, 0.0f);
    if (img.rounding > 0.0f) {
        list_->AddImageRounded(textureId(texture), f.topLeft(r), f.bottomRight(r), uvTopLeft, uvBottomRight, colour,
                               img.rounding);
    } else {
        list_->AddImage(textureId(texture), f.topLeft(r), f.bottomRight(r), uvTopLeft, uvBottomRight, colour);
    }
}

// Writes the polygon straight into the draw list as a triangle fan. Empty polygons return early,
// and because a partial fill of a zero-sized rect yields no points, the divisions by width and
// height below never see zero.
void ImGuiPainter::drawFill(const UiRect& r, const UiImage& img, unsigned texture, unsigned colour) {
    const FillPolygon polygon = fillPolygon(r, img.fill, img.fillAmount, img.fillOrigin, img.clockwise);
    if (polygon.count < 3) return;
    const Flip f{display_.y};
    list_->PushTextureID(textureId(texture));
    // The reservation must match what is written exactly: five points make three triangles, so
    // nine indices and five vertices.
    list_->PrimReserve((polygon.count - 2) * 3, polygon.count);
    // Read after the reservation, which can restart the vertex numbering, and before the writes,
    // which advance it.
    const auto base = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
    for (int i = 0; i < polygon.count; ++i) {
        const glm::vec2 p = polygon.points[i];
        // Taking the texture position from the place in the rect cuts the image off instead of
        // squeezing it. No flip is needed, as both p.y and v count up from the bottom.
        const ImVec2 uv((p.x - r.x) / r.width, (p.y - r.y) / r.height);
        list_->PrimWriteVtx(f.point(p), uv, colour);
    }
    for (int i = 1; i + 1 < polygon.count; ++i) {
        list_->PrimWriteIdx(base);
        list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    list_->PopTextureID();
}

// Splits the text at newlines and, if wrapWidth is above 0, wraps each paragraph. The entries
// point into `text` rather than copying it, so they hold only while that text lives and until the
// next call. "a\n\nb" gives three lines, the middle one empty, while the newline at the end of
// "a\n" adds none.
void ImGuiPainter::layOut(ImFont* font, float size, std::string_view text, float wrapWidth) {
    lines_.clear();
    const float scale = size / font->FontSize;
    const char* s = text.data();
    const char* const end = s + text.size();
    while (s < end) {
        const char* paragraphEnd = std::find(s, end, '\n');
        if (s == paragraphEnd) lines_.push_back({s, s, 0.0f});
        while (s < paragraphEnd) {
            const char* lineEnd = paragraphEnd;
            if (wrapWidth > 0.0f) {
                lineEnd = font->CalcWordWrapPositionA(scale, s, paragraphEnd, wrapWidth);
                if (lineEnd <= s) {  // not even one character fits: take one anyway
                    unsigned int c = 0;
                    // Decoding the character keeps a multi-byte one whole, and the minimum of 1
                    // guarantees progress; otherwise the loop would never end.
                    lineEnd = s + std::max(ImTextCharFromUtf8(&c, s, paragraphEnd), 1);
                }
            }
            // Spaces at the end of a line are left out of its width, so they don't shift centred
            // or right-aligned text. Those at a wrap point are skipped below, while a paragraph's
            // leading spaces stay.
            const char* visibleEnd = lineEnd;
            while (visibleEnd > s && visibleEnd[-1] == ' ') --visibleEnd;
            const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, s, visibleEnd).x;
            lines_.push_back({s, visibleEnd, width});
            s = lineEnd;
            while (s < paragraphEnd && *s == ' ') ++s;
        }
        s = paragraphEnd < end ? paragraphEnd + 1 : end;
    }
}

// Replaces the contents of lines_. The height uses the same line step as drawLines(), so a box of
// this size fits the drawn block.
glm::vec2 ImGuiPainter::measureText(std::string_view text, float size, bool bold, float wrapWidth) {
    ImFont* font = fonts_.pick(size, bold);
    layOut(font, size, text, wrapWidth);
    float width = 0.0f;
    for (const auto& l : lines_) width = std::max(width, l.width);
    return {width, size * static_cast<float>(lines_.size())};
}

// Draws what the last layOut() left in lines_, which must have used the same font and size.
void ImGuiPainter::drawLines(ImFont* font, const UiRect& r, const TextStyle& style, glm::vec2 offset,
                             unsigned colour) {
    const Flip f{display_.y};
    const float blockHeight = style.size * static_cast<float>(lines_.size());
    float top = f.topLeft(r).y;  // ImGui y of the first line's top
    // Two lines of size 20 in a rect 100 high start 30 below its top. A block taller than the rect
    // gives a negative shift and sticks out equally at both ends.
    if (style.verticalAlign == TextVerticalAlign::Middle) top += (r.height - blockHeight) * 0.5f;
    if (style.verticalAlign == TextVerticalAlign::Bottom) top += r.height - blockHeight;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const TextLine& l = lines_[i];
        float x = r.x;
        if (style.align == TextAlign::Centre) x += (r.width - l.width) * 0.5f;
        if (style.align == TextAlign::Right) x += r.width - l.width;
        // The offset is given with y up, so it is subtracted here.
        const ImVec2 at(x + offset.x, top + style.size * static_cast<float>(i) - offset.y);
        list_->AddText(font, style.size, at, colour, l.begin, l.end);
    }
}

void ImGuiPainter::text(const UiRect& r, std::string_view text, const TextStyle& style) {
    if (text.empty() || style.size <= 0.0f) return;
    ImFont* font = fonts_.pick(style.size, style.bold);
    layOut(font, style.size, text, style.wrap ? r.width : 0.0f);
    // The outline is eight shifted copies drawn first, so the text lands on top of them. The
    // factor 0.7 is close to 1/√2 and keeps the diagonal copies about as far out as the straight
    // ones. One layout serves every pass.
    if (style.outline.a > 0.0f && style.outlineWidth > 0.0f) {
        const unsigned outline = packed(style.outline);
        const float w = style.outlineWidth;
        for (const glm::vec2 d : {glm::vec2(-w, 0), glm::vec2(w, 0), glm::vec2(0, -w), glm::vec2(0, w),
                                  glm::vec2(-w, -w) * 0.7f, glm::vec2(w, -w) * 0.7f, glm::vec2(-w, w) * 0.7f,
                                  glm::vec2(w, w) * 0.7f}) {
            drawLines(font, r, style, d, outline);
        }
    }
    drawLines(font, r, style, {0.0f, 0.0f}, packed(style.colour));
}

void ImGuiPainter::circle(glm::vec2 centre, float radius, const glm::vec4& colour) {
    // A segment count of 0 lets ImGui choose one to suit the radius.
    list_->AddCircleFilled(Flip{display_.y}.point(centre), radius, packed(colour), 0);
}

void ImGuiPainter::circleOutline(glm::vec2 centre, float radius, const glm::vec4& colour, float thickness) {
    list_->AddCircle(Flip{display_.y}.point(centre), radius, packed(colour), 0, thickness);
}

void ImGuiPainter::line(glm::vec2 from, glm::vec2 to, const glm::vec4& colour, float thickness) {
    const Flip f{display_.y};
    list_->AddLine(f.point(from), f.point(to), packed(colour), thickness);
}

void ImGuiPainter::pushClip(const UiRect& r) {
    const Flip f{display_.y};
    // The last argument intersects the new clip with the current one, so a nested clip cannot show
    // anything outside its parent.
    list_->PushClipRect(f.topLeft(r), f.bottomRight(r), true);
    ++clipDepth_;
}

void ImGuiPainter::popClip() {
    if (clipDepth_ == 0) return;  // more pops than pushes: ignore the extra
    list_->PopClipRect();
    --clipDepth_;
}

}  // namespace engine
