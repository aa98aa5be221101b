#include "engine/render/texture_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/log/log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

// ---- label font ----

struct LabelFont::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

LabelFont::LabelFont(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
LabelFont::~LabelFont() = default;

std::unique_ptr<LabelFont> LabelFont::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::warning("label font not found: " + path + "; can labels show no text");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || stbtt_InitFont(&impl->info, impl->data.data(), offset) == 0) {
        Log::warning("label font is not a TrueType font: " + path + "; can labels show no text");
        return nullptr;
    }
    return std::unique_ptr<LabelFont>(new LabelFont(std::move(impl)));
}

namespace {

float textWidth(const stbtt_fontinfo& info, std::string_view text, float scale) {
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<unsigned char>(text[i]), &advance, &bearing);
        width += static_cast<float>(advance) * scale;
        if (i + 1 < text.size()) {
            width += static_cast<float>(stbtt_GetCodepointKernAdvance(
                         &info, static_cast<unsigned char>(text[i]), static_cast<unsigned char>(text[i + 1]))) *
                     scale;
        }
    }
    return width;
}

void blend(Image& image, int x, int y, const glm::vec4& colour, float coverage) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || coverage <= 0.0f) return;
    const Rgba8 under = image.at(x, y);
    const float a = coverage * colour.a;
    const auto mix = [a](std::uint8_t base, float over) {
        return static_cast<std::uint8_t>(std::lround(base + (over * 255.0f - base) * a));
    };
    image.set(x, y, {mix(under.r, colour.r), mix(under.g, colour.g), mix(under.b, colour.b),
                     static_cast<std::uint8_t>(std::max<int>(under.a, std::lround(a * 255.0f)))});
}

}  // namespace

void LabelFont::draw(Image& image, std::string_view text, glm::vec2 centre, float pixelHeight, float maxWidth,
                     const glm::vec4& colour) const {
    const auto& info = impl_->info;
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    float width = textWidth(info, text, scale);
    if (width > maxWidth && width > 0.0f) {
        scale *= maxWidth / width;
        width = maxWidth;
    }
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Capitals look centred when the middle of the ascent sits on the centre line.
    const float baseline = centre.y - static_cast<float>(ascent) * scale * 0.36f;
    float penX = centre.x - width * 0.5f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int codepoint = static_cast<unsigned char>(text[i]);
        int w = 0;
        int h = 0;
        int xoff = 0;
        int yoff = 0;
        const float shiftX = penX - std::floor(penX);
        unsigned char* bitmap = stbtt_GetCodepointBitmapSubpixel(&info, scale, scale, shiftX, 0.0f, codepoint, &w,
                                                                 &h, &xoff, &yoff);
        const int left = static_cast<int>(std::floor(penX)) + xoff;
        const int top = static_cast<int>(std::lround(baseline)) - yoff;  // y grows upward in the image
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                blend(image, left + col, top - row, colour, bitmap[row * w + col] / 255.0f);
            }
        }
        stbtt_FreeBitmap(bitmap, nullptr);
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&info, codepoint, &advance, &bearing);
        penX += static_cast<float>(advance) * scale;
        if (i + 1 < text.size()) {
            penX += static_cast<float>(
                        stbtt_GetCodepointKernAdvance(&info, codepoint, static_cast<unsigned char>(text[i + 1]))) *
                    scale;
        }
    }
}

// ---- patterns ----

namespace {

constexpr int kTextureSize = 256;

glm::vec4 mixColour(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * t; }

// Running integral of a square wave that is 0 in the first half of each cycle and 1 in the second.
float squareWaveIntegral(float t) { return std::floor(t) * 0.5f + std::max(t - std::floor(t) - 0.5f, 0.0f); }

// The square wave averaged over one pixel (`pixel` cycles wide) around t, so edges are smooth.
float squareWave(float t, float pixel) {
    return (squareWaveIntegral(t + 0.5f * pixel) - squareWaveIntegral(t - 0.5f * pixel)) / pixel;
}

std::uint32_t hash3(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float lattice(int x, int y, int period, std::uint32_t seed) {
    const auto wrap = [period](int v) { return static_cast<std::uint32_t>(((v % period) + period) % period); };
    return static_cast<float>(hash3(wrap(x), wrap(y), seed) & 0xFFFFu) / 65535.0f;
}

// Value noise that tiles every `period` cells, so a repeated texture shows no seam.
float tiledValueNoise(glm::vec2 p, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(p.x));
    const int y0 = static_cast<int>(std::floor(p.y));
    glm::vec2 f = p - glm::vec2(x0, y0);
    f = f * f * (3.0f - 2.0f * f);
    const float a = lattice(x0, y0, period, seed);
    const float b = lattice(x0 + 1, y0, period, seed);
    const float c = lattice(x0, y0 + 1, period, seed);
    const float d = lattice(x0 + 1, y0 + 1, period, seed);
    return glm::mix(glm::mix(a, b, f.x), glm::mix(c, d, f.x), f.y);
}

float fractalNoise(glm::vec2 uv, int frequency, std::uint32_t seed) {
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    int period = frequency;
    for (int octave = 0; octave < 4; ++octave) {
        sum += weight * tiledValueNoise(uv * static_cast<float>(period), period, seed + octave * 101u);
        total += weight;
        weight *= 0.5f;
        period *= 2;
    }
    return sum / total;
}

template <typename Shade>
Image paint(glm::ivec2 size, Shade shade) {
    Image image(size.x, size.y);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const glm::vec2 uv{(x + 0.5f) / size.x, (y + 0.5f) / size.y};
            image.set(x, y, toRgba8(shade(uv)));
        }
    }
    return image;
}

float along(const TextureDesc& d, glm::vec2 uv) { return d.axis == PatternAxis::Vertical ? uv.y : uv.x; }

Image paintLabel(const TextureDesc& d, const LabelFont* font) {
    const glm::ivec2 size = textureSizeFor(d);
    Image image = paint(size, [&](glm::vec2 uv) {
        const float rim = std::min(uv.y, 1.0f - uv.y);
        if (rim < 0.11f) return d.secondary;
        if (rim < 0.135f) return d.accent;
        return d.primary;
    });
    if (font != nullptr && !d.label.empty()) {
        // Twice around, so a can shows its label from the front and the back.
        const float h = static_cast<float>(size.y);
        const float w = static_cast<float>(size.x);
        for (float u : {0.25f, 0.75f}) {
            font->draw(image, d.label.view(), {u * w, 0.5f * h}, 0.42f * h, 0.4f * w, d.accent);
        }
    }
    return image;
}

}  // namespace

glm::ivec2 textureSizeFor(const TextureDesc& desc) {
    switch (desc.kind) {
        case TextureKind::None: return {1, 1};
        case TextureKind::Label: return {2 * kTextureSize, kTextureSize};
        default: return {kTextureSize, kTextureSize};
    }
}

Image generateTexture(const TextureDesc& d, const LabelFont* font) {
    const glm::ivec2 size = textureSizeFor(d);
    const int repeat = std::max(d.repeat, 1);
    switch (d.kind) {
        case TextureKind::None: return Image(1, 1, {255, 255, 255, 255});
        case TextureKind::Stripes:
            return paint(size, [&](glm::vec2 uv) {
                const float pixel = static_cast<float>(repeat) / static_cast<float>(size.y);
                return mixColour(d.primary, d.secondary, squareWave(along(d, uv) * repeat, pixel));
            });
        case TextureKind::Checker:
            return paint(size, [&](glm::vec2 uv) {
                const int cx = static_cast<int>(std::floor(uv.x * repeat));
                const int cy = static_cast<int>(std::floor(uv.y * repeat));
                return (cx + cy) % 2 == 0 ? d.primary : d.secondary;
            });
        case TextureKind::Gradient:
            return paint(size, [&](glm::vec2 uv) {
                return mixColour(d.primary, d.secondary, glm::smoothstep(0.0f, 1.0f, along(d, uv)));
            });
        case TextureKind::Noise:
            return paint(size, [&](glm::vec2 uv) {
                return mixColour(d.primary, d.secondary, glm::smoothstep(0.2f, 0.8f, fractalNoise(uv, repeat, d.seed)));
            });
        case TextureKind::Label: return paintLabel(d, font);
        case TextureKind::Disc:
            return paint(size, [&](glm::vec2 uv) {
                // One pixel of soft edge keeps the rim smooth.
                const float edge = 0.5f - glm::length(uv - glm::vec2(0.5f));
                glm::vec4 c = d.primary;
                c.a *= glm::clamp(edge * static_cast<float>(size.x) + 0.5f, 0.0f, 1.0f);
                return c;
            });
    }
    return Image(1, 1, {255, 255, 255, 255});
}

}  // namespace engine
