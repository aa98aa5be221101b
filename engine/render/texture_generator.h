#pragma once
// Paints procedural textures on the CPU, once per description.
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/image.h"
#include "engine/render/texture_desc.h"

namespace engine {

// A TrueType font for painting label text into textures.
class LabelFont {
public:
    // Empty when the file is missing or not a font; the reason is logged.
    static std::unique_ptr<LabelFont> load(const std::string& path);
    ~LabelFont();
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;

    struct Style {
        float pixelHeight = 32.0f;
        float maxWidth = 1e9f;  // the text shrinks, keeping its proportions, to fit
        float condense = 1.0f;  // glyph width against height: below 1 makes narrow, taller letters
        glm::vec4 colour{1.0f};
        glm::vec4 outline{0.0f};   // alpha 0: none
        float outlineWidth = 0.0f;  // pixels around every glyph
    };
    // The text's width in pixels, before any shrinking to fit.
    float width(std::string_view text, const Style& style) const;
    // The pixel height the text gets once shrunk to fit the style's width.
    float fittedHeight(std::string_view text, const Style& style) const;
    // Text centred on `centre`, blended over the image.
    void draw(Image& image, std::string_view text, glm::vec2 centre, const Style& style) const;

private:
    struct Impl;
    explicit LabelFont(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

inline constexpr const char* kLabelFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Can labels: the text's height against the texture's, the width one copy may take (a copy per
// half, round the front of the can to where its sides turn away) and how narrow the letters are.
// Two lines take kLabelLineHeight each.
inline constexpr float kLabelTextHeight = 0.62f;
inline constexpr float kLabelLineHeight = 0.40f;
inline constexpr float kLabelTextWidth = 0.36f;
inline constexpr float kLabelCondense = 0.44f;

glm::ivec2 textureSizeFor(const TextureDesc& desc);

// Row 0 is v = 0. Without a font a label keeps its colours but shows no text.
Image generateTexture(const TextureDesc& desc, const LabelFont* font);

}  // namespace engine
