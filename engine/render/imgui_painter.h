/*
 * Declares a painter that implements the UiPainter drawing calls for a draw list it is handed per
 * frame. beginFrame takes the list and the display size, so the drawing calls belong between it
 * and endFrame. Text goes through a shared buffer of measured lines, which makes the order of
 * calls on one painter matter.
 */
#pragma once
// The UiPainter that draws into an ImGui draw list.
#include <vector>

#include "engine/render/ui_painter.h"

struct ImDrawList;
struct ImFont;

namespace engine {

class TextureCache;
class UiFonts;

class ImGuiPainter final : public UiPainter {
public:
    // Keeps references to both arguments, so the cache and the fonts must outlive the painter.
    ImGuiPainter(TextureCache& textures, const UiFonts& fonts) : textures_(textures), fonts_(fonts) {}

    void beginFrame(ImDrawList* list, glm::vec2 displaySize);
    void endFrame();

    void rect(const UiRect& r, const glm::vec4& colour, float rounding) override;
    void rectOutline(const UiRect& r, const glm::vec4& colour, float thickness, float rounding) override;
    void gradientRect(const UiRect& r, const glm::vec4& top, const glm::vec4& bottom) override;
    void image(const UiRect& r, const UiImage& image) override;
    void text(const UiRect& r, std::string_view text, const TextStyle& style) override;
    glm::vec2 measureText(std::string_view text, float size, bool bold, float wrapWidth) override;
    void circle(glm::vec2 centre, float radius, const glm::vec4& colour) override;
    void circleOutline(glm::vec2 centre, float radius, const glm::vec4& colour, float thickness) override;
    void line(glm::vec2 from, glm::vec2 to, const glm::vec4& colour, float thickness) override;
    void pushClip(const UiRect& r) override;
    void popClip() override;
    glm::vec2 screenSize() const override { return display_; }

private:
    // Holds raw pointers and owns no characters: the text must outlive the use of its lines.
    struct TextLine {
        const char* begin;
        const char* end;
        float width;
    };

    void layOut(ImFont* font, float size, std::string_view text, float wrapWidth);
    void drawLines(ImFont* font, const UiRect& r, const TextStyle& style, glm::vec2 offset, unsigned colour);
    void drawFill(const UiRect& r, const UiImage& image, unsigned texture, unsigned colour);

    TextureCache& textures_;
    const UiFonts& fonts_;
    ImDrawList* list_ = nullptr;
    glm::vec2 display_{0.0f};
    int clipDepth_ = 0;
    // Entries point into text, so treat them as stale once the call that filled them is over.
    std::vector<TextLine> lines_;  // reused between calls
};

}  // namespace engine
