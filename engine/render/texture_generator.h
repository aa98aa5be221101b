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

    // Text centred on `centre`, shrunk to fit maxWidth, blended over the image.
    void draw(Image& image, std::string_view text, glm::vec2 centre, float pixelHeight, float maxWidth,
              const glm::vec4& colour) const;

private:
    struct Impl;
    explicit LabelFont(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

inline constexpr const char* kLabelFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

glm::ivec2 textureSizeFor(const TextureDesc& desc);

// Row 0 is v = 0. Without a font a label keeps its colours but shows no text.
Image generateTexture(const TextureDesc& desc, const LabelFont* font);

}  // namespace engine
