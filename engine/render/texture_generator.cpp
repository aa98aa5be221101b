/*
 * Paints every texture on the CPU from its description. The size is picked first, then most kinds
 * run a shading function over uv for each pixel, while labels and signs lay lettering over plain
 * colours. Lettering goes through a coverage mask the size of the image, from which both the
 * outline and the ink are blended. Randomness comes from a hash of cell and seed, so the same
 * description and font give the same picture. Row y = 0 is the bottom of the image, which is why
 * glyph rows are flipped and light from above means larger v.
 */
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
#include <glm/vec3.hpp>

#include "engine/log/log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

// ---- label font ----

struct LabelFont::Impl {
    // The font info keeps pointers into these bytes instead of copying them, so the vector must
    // live as long as `info` and must not be changed after stbtt_InitFont.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

LabelFont::LabelFont(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Impl is complete only in this source file, and destroying the unique_ptr needs the full type.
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

// Sums the advances plus the kerning between neighbours. Each byte counts as one codepoint, and
// the cast to unsigned char keeps bytes above 127 from turning negative. draw() moves its pen by
// the same rules, so text centred with this width really lands in the centre.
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

// Lays a colour over one pixel; points outside the image are ignored, so callers need not clip.
// With a = 0.5, a base of 100 under a full channel becomes 100 + (255 - 100) * 0.5 = 177.5, stored
// as 178. Alpha takes the larger of old and new, so lettering cannot make an opaque ground
// transparent.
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

namespace {

// Glyph coverage of a whole text, one byte a pixel, the image's size.
struct Coverage {
    int width = 0;
    int height = 0;
    // Values from 0 to 1, row after row: pixel (x, y) lies at y * width + x.
    std::vector<float> alpha;
    // The bounds start inside out, so the first inked pixel sets both corners, and a text without
    // ink leaves loops from low to high with nothing to visit.
    glm::ivec2 low{1 << 30};  // the inked pixels' bounds
    glm::ivec2 high{-1};
    float& at(int x, int y) { return alpha[static_cast<std::size_t>(y) * width + x]; }
    // Reads outside the image give 0, which lets grown() look past the edges; at() has no such
    // check.
    float get(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return alpha[static_cast<std::size_t>(y) * width + x];
    }
};

// The coverage grown by `radius` pixels in every direction: the outline's shape. A row pass
// then a column pass keep it cheap; the corners come out a little square, which an outline a
// few pixels wide does not show.
Coverage grown(const Coverage& c, float radius) {
    // A fractional radius is rounded up and the last pixel weighted instead. For 5.632, r is 6 and
    // `edge` is 0.632: offsets up to 5 count in full, offset 6 counts 0.632. A whole radius of 3
    // gives r = 3 and an edge of 1.
    const int r = static_cast<int>(std::ceil(radius));
    Coverage out{c.width, c.height, std::vector<float>(c.alpha.size(), 0.0f), c.low - r, c.high + r};
    // The grown box is clipped to the image because rows.at() and out.at() write without a bounds
    // check.
    out.low = glm::max(out.low, glm::ivec2(0));
    out.high = glm::min(out.high, glm::ivec2(c.width - 1, c.height - 1));
    const float edge = radius - static_cast<float>(r - 1);  // the outermost pixel's share
    const auto reach = [&](int d) { return std::abs(d) < r ? 1.0f : edge; };
    // A separate buffer, still all zero here: the column pass must read finished row results, not
    // values it has already overwritten.
    Coverage rows = out;
    for (int y = out.low.y; y <= out.high.y; ++y)
        for (int x = out.low.x; x <= out.high.x; ++x) {
            float best = 0.0f;
            for (int d = -r; d <= r; ++d) best = std::max(best, c.get(x + d, y) * reach(d));
            rows.at(x, y) = best;
        }
    for (int y = out.low.y; y <= out.high.y; ++y)
        for (int x = out.low.x; x <= out.high.x; ++x) {
            float best = 0.0f;
            for (int d = -r; d <= r; ++d) best = std::max(best, rows.get(x, y + d) * reach(d));
            out.at(x, y) = best;
        }
    return out;
}

}  // namespace

// The width at the style's full height, without the shrinking that maxWidth causes in draw().
float LabelFont::width(std::string_view text, const Style& style) const {
    const auto& info = impl_->info;
    return textWidth(info, text, stbtt_ScaleForPixelHeight(&info, style.pixelHeight) * style.condense);
}

// Gives the height draw() will really use. Text that is too wide shrinks evenly in both
// directions: a width of 300 against a maxWidth of 200 turns a height of 60 into 40. Text that
// already fits is not enlarged.
float LabelFont::fittedHeight(std::string_view text, const Style& style) const {
    const auto& info = impl_->info;
    const float scaleY = stbtt_ScaleForPixelHeight(&info, style.pixelHeight);
    const float width = textWidth(info, text, scaleY * style.condense);
    const float shrink = width > style.maxWidth && width > 0.0f ? style.maxWidth / width : 1.0f;
    return style.pixelHeight * shrink;
}

// Collects all glyphs in one mask before touching the image, then blends the outline and finally
// the ink. Blending glyph by glyph would let the outline of one letter cover its neighbour.
void LabelFont::draw(Image& image, std::string_view text, glm::vec2 centre, const Style& style) const {
    const auto& info = impl_->info;
    float scaleY = stbtt_ScaleForPixelHeight(&info, style.pixelHeight);
    float scaleX = scaleY * style.condense;
    float width = textWidth(info, text, scaleX);
    if (width > style.maxWidth && width > 0.0f) {
        const float shrink = style.maxWidth / width;
        scaleX *= shrink;
        scaleY *= shrink;
        width = style.maxWidth;
    }
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Capitals look centred when the middle of the ascent sits on the centre line.
    const float baseline = centre.y - static_cast<float>(ascent) * scaleY * 0.36f;
    Coverage mask{image.width, image.height, std::vector<float>(static_cast<std::size_t>(image.width) * image.height, 0.0f)};
    float penX = centre.x - width * 0.5f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int codepoint = static_cast<unsigned char>(text[i]);
        int w = 0;
        int h = 0;
        int xoff = 0;
        int yoff = 0;
        // The fraction of the pen position is rendered into the glyph itself, so spacing stays
        // even. A pen at 10.3 gives a bitmap shifted by 0.3 and placed from pixel 10.
        const float shiftX = penX - std::floor(penX);
        unsigned char* bitmap = stbtt_GetCodepointBitmapSubpixel(&info, scaleX, scaleY, shiftX, 0.0f, codepoint, &w,
                                                                 &h, &xoff, &yoff);
        const int left = static_cast<int>(std::floor(penX)) + xoff;
        // The glyph offset counts downward from the baseline, so it is usually negative: with the
        // baseline at 100 and yoff -20, bitmap row 0 lands on y = 120 and later rows go down from
        // there.
        const int top = static_cast<int>(std::lround(baseline)) - yoff;  // y grows upward in the image
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                const int x = left + col;
                const int y = top - row;
                if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) continue;
                const float a = bitmap[row * w + col] / 255.0f;
                if (a <= 0.0f) continue;
                // The maximum, not the sum, keeps overlapping glyphs from exceeding full coverage.
                mask.at(x, y) = std::max(mask.at(x, y), a);
                mask.low = glm::min(mask.low, glm::ivec2(x, y));
                mask.high = glm::max(mask.high, glm::ivec2(x, y));
            }
        }
        // The bitmap was allocated for this glyph alone. A space has an empty one, so the loops
        // above do nothing and only the pen moves on.
        stbtt_FreeBitmap(bitmap, nullptr);
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&info, codepoint, &advance, &bearing);
        penX += static_cast<float>(advance) * scaleX;
        if (i + 1 < text.size()) {
            penX += static_cast<float>(
                        stbtt_GetCodepointKernAdvance(&info, codepoint, static_cast<unsigned char>(text[i + 1]))) *
                    scaleX;
        }
    }
    if (style.outline.a > 0.0f && style.outlineWidth > 0.0f) {
        // The grown shape also covers the letters themselves, not just a ring round them, so the
        // ink has to be blended after it.
        const Coverage ring = grown(mask, style.outlineWidth);
        for (int y = ring.low.y; y <= ring.high.y; ++y)
            for (int x = ring.low.x; x <= ring.high.x; ++x) blend(image, x, y, style.outline, ring.get(x, y));
    }
    for (int y = mask.low.y; y <= mask.high.y; ++y)
        for (int x = mask.low.x; x <= mask.high.x; ++x) blend(image, x, y, style.colour, mask.get(x, y));
}

// ---- patterns ----

namespace {

constexpr int kTextureSize = 256;

// Linear and unclamped: callers keep t between 0 and 1.
glm::vec4 mixColour(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * t; }

// Running integral of a square wave that is 0 in the first half of each cycle and 1 in the second.
float squareWaveIntegral(float t) { return std::floor(t) * 0.5f + std::max(t - std::floor(t) - 0.5f, 0.0f); }

// The square wave averaged over one pixel (`pixel` cycles wide) around t, so edges are smooth.
float squareWave(float t, float pixel) {
    // The difference of two integrals is the exact average over the pixel. At t = 0.5 with a pixel
    // of 0.1 it is (0.05 - 0) / 0.1 = 0.5, halfway between the colours; well inside a stripe it is
    // 0 or 1.
    return (squareWaveIntegral(t + 0.5f * pixel) - squareWaveIntegral(t - 0.5f * pixel)) / pixel;
}

// Each input has its own multiplier, so swapping x and y gives a different value. The shifts carry
// high bits down into the low ones, which lattice() uses. Unsigned overflow wraps by definition.
std::uint32_t hash3(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// A fixed pseudo-random value from 0 to 1 for a grid point. Adding the period before the second
// remainder handles negative cells: with period 4, -1 becomes 3. `period` must not be 0.
float lattice(int x, int y, int period, std::uint32_t seed) {
    const auto wrap = [period](int v) { return static_cast<std::uint32_t>(((v % period) + period) % period); };
    return static_cast<float>(hash3(wrap(x), wrap(y), seed) & 0xFFFFu) / 65535.0f;
}

// Value noise that tiles every `period` cells, so a repeated texture shows no seam.
float tiledValueNoise(glm::vec2 p, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(p.x));
    const int y0 = static_cast<int>(std::floor(p.y));
    glm::vec2 f = p - glm::vec2(x0, y0);
    // Eases the weights so that the slope is zero at cell borders; plain linear weights would show
    // the grid as creases.
    f = f * f * (3.0f - 2.0f * f);
    const float a = lattice(x0, y0, period, seed);
    const float b = lattice(x0 + 1, y0, period, seed);
    const float c = lattice(x0, y0 + 1, period, seed);
    const float d = lattice(x0 + 1, y0 + 1, period, seed);
    return glm::mix(glm::mix(a, b, f.x), glm::mix(c, d, f.x), f.y);
}

// Adds four layers, each twice as fine and half as strong as the one before. The period doubles
// along with the scale, so every layer still repeats over a uv range of 1: a frequency of 4 gives
// periods 4, 8, 16 and 32. The weights add up to 0.9375, and dividing by that brings the result
// back to 0 to 1.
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

// Calls `shade` at pixel centres, so uv stays strictly between 0 and 1. In a texture 256 wide the
// first u is 0.5 / 256, about 0.002.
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

// Vertical makes the pattern change with v, so stripes become horizontal bands; otherwise it
// changes with u.
float along(const TextureDesc& d, glm::vec2 uv) { return d.axis == PatternAxis::Vertical ? uv.y : uv.x; }

// The usual Rec. 709 weights, which add up to 1, so white gives 1.
float luminance(const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// A ring that sets the ink off the ground: a dark edge round light letters, a pale one round dark.
glm::vec4 outlineFor(const glm::vec4& ink, const glm::vec4& ground) {
    // The outline keeps the ground's hue. Under dark ink a ground channel of 0.2 rises to 0.2 +
    // 0.75 * 0.8 = 0.8.
    if (luminance(ink) > 0.5f) return {glm::vec3(ground) * 0.22f, 1.0f};
    return {glm::mix(glm::vec3(ground), glm::vec3(1.0f), 0.75f), 1.0f};
}

// The label on one line, or split at its middle space when two lines give letters as big or
// nearly: two short lines keep to the front of the can.
std::vector<std::string_view> labelLines(const LabelFont& font, std::string_view text, LabelFont::Style style,
                                         float textureHeight) {
    const float oneLine = font.fittedHeight(text, style);
    // Looks for the space nearest the middle. In a text of 9 characters with spaces at 2 and 6 the
    // middle is 4.5, so 6 wins by 1.5 to 2.5; on a tie the earlier one stays.
    std::size_t split = std::string_view::npos;
    for (std::size_t i = text.find(' '); i != std::string_view::npos; i = text.find(' ', i + 1)) {
        const auto distance = [&](std::size_t at) { return std::abs(static_cast<float>(at) - text.size() * 0.5f); };
        if (split == std::string_view::npos || distance(i) < distance(split)) split = i;
    }
    if (split == std::string_view::npos) return {text};
    const std::string_view first = text.substr(0, split);
    const std::string_view second = text.substr(split + 1);
    // `style` is a copy, so the caller has to set the line height itself when it gets two lines
    // back.
    style.pixelHeight = kLabelLineHeight * textureHeight;
    // Both lines are drawn at one size, so the smaller fit decides.
    const float twoLines = std::min(font.fittedHeight(first, style), font.fittedHeight(second, style));
    // Two lines are kept until they lose more than 5 percent: against a single line of height 100,
    // 95 still splits and 94 does not. The returned views point into `text`, which must outlive
    // them.
    if (twoLines < oneLine * 0.95f) return {text};
    return {first, second};
}

Image paintLabel(const TextureDesc& d, const LabelFont* font) {
    const glm::ivec2 size = textureSizeFor(d);
    Image image = paint(size, [&](glm::vec2 uv) {
        // Distance to the nearer of the top and bottom edges, so both ends look alike. At 256 rows
        // each end gets 28 rows of `secondary` and 7 of `accent`. The caps in shape_mesh.cpp
        // sample v at 0.005 and 0.995, inside the `secondary` band.
        const float rim = std::min(uv.y, 1.0f - uv.y);
        if (rim < 0.11f) return d.secondary;
        if (rim < 0.135f) return d.accent;
        return d.primary;
    });
    if (font != nullptr && !d.label.empty()) {
        // Twice around, so a can shows its label from the front and the back. Tall narrow
        // letters fill the band between the rims; two words go on two lines where that makes
        // them bigger.
        const float h = static_cast<float>(size.y);
        const float w = static_cast<float>(size.x);
        LabelFont::Style style;
        style.pixelHeight = kLabelTextHeight * h;
        style.maxWidth = kLabelTextWidth * w;
        style.condense = kLabelCondense;
        style.colour = d.accent;
        style.outline = outlineFor(d.accent, d.primary);
        // outlineFor returns an opaque colour; taking the ink's alpha makes see-through lettering
        // fade together with its outline.
        style.outline.a = d.accent.a;
        style.outlineWidth = 0.022f * h;
        const std::vector<std::string_view> lines = labelLines(*font, d.label.view(), style, h);
        if (lines.size() > 1) style.pixelHeight = kLabelLineHeight * h;
        // The tightest line sets the size. At that height no line needs shrinking again, which
        // would otherwise make draw() give them different sizes.
        float lowest = style.pixelHeight;
        for (std::string_view line : lines) lowest = std::min(lowest, font->fittedHeight(line, style));
        style.pixelHeight = lowest;  // every line in the same size
        const float pitch = lowest * 0.78f;
        // On a round shape u = 0.25 faces -z and u = 0.75 faces the opposite way, as
        // ringDirection() lays it out.
        for (float u : {0.25f, 0.75f}) {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // Counts in line pitches from the middle: one line gets 0, two lines get 0.5 and
                // -0.5. The first line is the higher one because y grows upward. With a pitch of
                // 78 and h = 256 the centres are 167 and 89.
                const float offset = (static_cast<float>(lines.size()) - 1.0f) * 0.5f - static_cast<float>(i);
                font->draw(image, lines[i], {u * w, 0.5f * h + offset * pitch}, style);
            }
        }
    }
    return image;
}

Image paintSign(const TextureDesc& d, const LabelFont* font) {
    const glm::ivec2 size = textureSizeFor(d);
    // Without a font or a label the sign is this plain ground.
    Image image(size.x, size.y, toRgba8(d.primary));
    if (font == nullptr || d.label.empty()) return image;
    const float h = static_cast<float>(size.y);
    LabelFont::Style style;
    style.pixelHeight = 0.9f * h;
    style.colour = d.accent;
    style.outline = d.secondary;
    style.outlineWidth = 0.04f * h;
    // The text fills the sign's width, wide or narrow, so the sign's own shape gives the
    // letters theirs; a narrow glyph ("1") is not stretched into a blot.
    const float natural = font->width(d.label.view(), style);
    // On a sign 256 wide the target is about 215 pixels: a natural width of 400 is squeezed to
    // 0.54, while 60 would need 3.58 and stops at 2. The test for zero width avoids a division by
    // zero.
    if (natural > 0.0f) style.condense = std::min(0.84f * static_cast<float>(size.x) / natural, 2.0f);
    font->draw(image, d.label.view(), {0.5f * static_cast<float>(size.x), 0.5f * h}, style);
    return image;
}

// Light on the edges that face up and left, shade on those that face down and right: a face
// reads as a raised panel. 1 inside.
float bevel(glm::vec2 uv, float width) {
    const float left = uv.x;
    const float right = 1.0f - uv.x;
    const float bottom = uv.y;
    const float top = 1.0f - uv.y;
    const float nearest = std::min({left, right, bottom, top});
    if (nearest >= width) return 1.0f;
    // The effect fades to nothing at `width`. With a width of 0.06, a point 0.03 from the left
    // edge has depth 0.5 and a light of 1.14.
    const float depth = 1.0f - nearest / width;  // 1 at the very edge
    // The exact comparison works because `nearest` is a copy of one of the four values. Where a
    // lit and a dark edge are equally near, the lit one wins.
    const bool lit = nearest == top || nearest == left;
    return lit ? 1.0f + 0.28f * depth : 1.0f - 0.38f * depth;
}

// Scales the colour but not its alpha; the clamp matters because light can be above 1.
glm::vec4 shaded(const glm::vec4& c, float light) { return {glm::clamp(glm::vec3(c) * light, 0.0f, 1.0f), c.a}; }

// Boards with dark gaps and grain inside a frame of boards: a crate side, or a barrel's staves
// when the boards run along v.
glm::vec4 planks(const TextureDesc& d, glm::vec2 uv, int boards) {
    constexpr float kFrame = 0.1f;
    // With Vertical the inner boards run along u and are stacked along v; otherwise the swap turns
    // them to run along v. The rest works in p, where an inner board's length is always p.x.
    const glm::vec2 p = d.axis == PatternAxis::Vertical ? uv : glm::vec2(uv.y, uv.x);
    const bool inFrame = std::min({p.x, 1.0f - p.x, p.y, 1.0f - p.y}) < kFrame;
    // Inside the frame the boards lie across; the frame's boards run along their edge.
    const float across = inFrame ? p.x : (p.y - kFrame) / (1.0f - 2.0f * kFrame);
    // The clamp keeps the far edge in the last board. With 4 boards, an inner point at p.y = 0.4
    // has across = 0.3 / 0.8 = 0.375, which is board 1 with inBoard 0.5. `boards` must be at least
    // 1, which generateTexture ensures.
    const float board = std::floor(glm::clamp(across, 0.0f, 0.9999f) * static_cast<float>(boards));
    const float inBoard = across * static_cast<float>(boards) - board;
    const float lengthwise = inFrame ? p.y : p.x;
    // The offset gives a frame board a different tone and grain from the inner board of the same
    // number.
    const auto index = static_cast<std::uint32_t>(board) + (inFrame ? 97u : 0u);
    const float tone = 0.9f + 0.18f * lattice(static_cast<int>(index), 3, 1 << 16, d.seed);
    // Grain: long smooth streaks along each board.
    const float grain = fractalNoise({lengthwise * 0.25f, inBoard * 0.5f + board * 0.37f}, 4, d.seed + index);
    const float streaks = 0.5f + 0.5f * std::sin((inBoard * 2.0f + grain * 3.0f) * 6.2831853f);
    glm::vec4 c = mixColour(d.primary, d.secondary,
                            glm::clamp(glm::smoothstep(0.35f, 0.75f, grain) * 0.45f + glm::smoothstep(0.75f, 1.0f, streaks) * 0.4f, 0.0f, 1.0f));
    c = shaded(c, tone);
    // Uses uv, not p, so the light keeps coming from the top left whichever way the boards run.
    float light = bevel(uv, 0.035f);
    if (inFrame) light *= 1.08f;
    if (!inFrame) {
        // Converts the distance to the board's edge back to texture units, so gaps are equally
        // wide for any number of boards. With 4 boards, inBoard = 0.02 is 0.02 * 0.8 / 4 = 0.004
        // away and falls in the gap.
        const float gap = std::min(inBoard, 1.0f - inBoard) * (1.0f - 2.0f * kFrame) / static_cast<float>(boards);
        if (gap < 0.008f) light *= 0.55f;
        if (std::min({p.x, 1.0f - p.x, p.y, 1.0f - p.y}) < kFrame + 0.012f) light *= 0.6f;  // the frame's shadow
    }
    return shaded(c, light);
}

// A brushed metal plate with a bevelled rim and a row of rivets round its edge.
glm::vec4 plate(const TextureDesc& d, glm::vec2 uv, int rivetsPerSide) {
    constexpr float kRim = 0.06f;
    constexpr float kInset = 0.035f;
    constexpr float kRivet = 0.018f;
    // The noise changes 16 times faster along v than along u, which draws it out into horizontal
    // brush marks.
    const float brushed = fractalNoise({uv.x * 0.5f, uv.y * 8.0f}, 4, d.seed);
    glm::vec4 c = mixColour(d.primary, d.secondary, glm::smoothstep(0.3f, 0.8f, brushed) * 0.5f);
    float light = bevel(uv, kRim);
    // Rivets sit on the rim, evenly spaced along each side and in each corner.
    const float n = static_cast<float>(std::max(rivetsPerSide, 1));
    const auto nearestRivet = [&](float t) {
        const float span = 1.0f - 2.0f * kInset;
        // Snaps to n equal steps between the insets, which makes n + 1 rivets including both
        // corners. With n = 4 they sit at 0.035, 0.2675, 0.5, 0.7325 and 0.965, and t = 0.3 picks
        // 0.2675.
        return kInset + std::round((t - kInset) / span * n) / n * span;
    };
    // A point off the plate: away from the rim it stays here, too far for either the rivet or its
    // shadow.
    glm::vec2 rivet{-1.0f};
    if (std::min(uv.x, 1.0f - uv.x) < kRim) rivet = {uv.x < 0.5f ? kInset : 1.0f - kInset, nearestRivet(uv.y)};
    if (std::min(uv.y, 1.0f - uv.y) < kRim) rivet = {nearestRivet(uv.x), uv.y < 0.5f ? kInset : 1.0f - kInset};
    const glm::vec2 off = uv - rivet;
    const float distance = glm::length(off);
    if (distance < kRivet) {
        // A dome lit from the top left.
        const float slope = glm::dot(off / kRivet, glm::vec2(0.7f, -0.7f));
        // Replaces the bevel's light instead of scaling it, so rivets look the same on every side:
        // about 1.4 at the upper left of the dome, about 0.7 at the lower right.
        light = 1.05f - 0.35f * slope;
        c = mixColour(c, glm::vec4(1.0f), 0.15f);
    } else if (distance < kRivet * 1.5f && off.y < 0.0f) {
        // Only the part below the centre is darkened, out to one and a half rivet radii.
        light *= 0.7f;  // its shadow
    }
    return shaded(c, light);
}

// Long grain with growth rings, for planed wood, under a soft bevel.
glm::vec4 woodGrain(const TextureDesc& d, glm::vec2 uv, int frequency) {
    const glm::vec2 p = d.axis == PatternAxis::Vertical ? uv : glm::vec2(uv.y, uv.x);
    // Shifts the rings by up to one and a half cycles, so they wander instead of running as
    // straight lines.
    const float warp = fractalNoise({p.x * 0.5f, p.y}, 2, d.seed) * 1.5f;
    // Three rings for each unit of frequency: 2 gives 6 across the face.
    const float rings = 0.5f + 0.5f * std::sin((p.y * static_cast<float>(frequency) * 3.0f + warp) * 6.2831853f);
    const float fibre = fractalNoise({p.x * 0.25f, p.y * 4.0f}, 8, d.seed + 7u);
    // The sum can run from -0.15 to 1.15, so it is clamped before mixing.
    const float t = glm::clamp(glm::smoothstep(0.7f, 1.0f, rings) * 0.8f + (fibre - 0.5f) * 0.5f + 0.1f, 0.0f, 1.0f);
    return shaded(mixColour(d.primary, d.secondary, t), bevel(uv, 0.04f));
}

}  // namespace

glm::ivec2 textureSizeFor(const TextureDesc& desc) {
    switch (desc.kind) {
        case TextureKind::None: return {1, 1};
        case TextureKind::Label: return {2 * kTextureSize, kTextureSize};
        // For a sign `repeat` is its width in heights, not a pattern count: 3 gives 768 by 256,
        // and anything above 4 is held at 4.
        case TextureKind::Sign: return {std::clamp(desc.repeat, 1, 4) * kTextureSize, kTextureSize};
        default: return {kTextureSize, kTextureSize};
    }
}

Image generateTexture(const TextureDesc& d, const LabelFont* font) {
    const glm::ivec2 size = textureSizeFor(d);
    // At least 1, because the stripes and planks divide by values derived from it and the noise
    // uses it as a period.
    const int repeat = std::max(d.repeat, 1);
    switch (d.kind) {
        case TextureKind::None: return Image(1, 1, {255, 255, 255, 255});
        case TextureKind::Stripes:
            return paint(size, [&](glm::vec2 uv) {
                // The width of one pixel in stripe cycles: 8 repeats over 256 pixels give 0.03125.
                // This kind is square, so the height serves for either axis.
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
                // Averaged noise gathers round the middle; stretching 0.2 to 0.8 over the full
                // range brings out both colours.
                return mixColour(d.primary, d.secondary, glm::smoothstep(0.2f, 0.8f, fractalNoise(uv, repeat, d.seed)));
            });
        case TextureKind::Label: return paintLabel(d, font);
        case TextureKind::Planks: return paint(size, [&](glm::vec2 uv) { return planks(d, uv, repeat); });
        case TextureKind::Plate: return paint(size, [&](glm::vec2 uv) { return plate(d, uv, repeat); });
        case TextureKind::Sign: return paintSign(d, font);
        case TextureKind::Grain: return paint(size, [&](glm::vec2 uv) { return woodGrain(d, uv, repeat); });
        case TextureKind::Disc:
            return paint(size, [&](glm::vec2 uv) {
                // One pixel of soft edge keeps the rim smooth.
                const float edge = 0.5f - glm::length(uv - glm::vec2(0.5f));
                glm::vec4 c = d.primary;
                // Alpha is 0.5 on the rim itself, 1 from half a pixel inside and 0 from half a
                // pixel outside. The colour stays `primary` even where alpha is 0, so filtering
                // does not pull in a dark fringe.
                c.a *= glm::clamp(edge * static_cast<float>(size.x) + 0.5f, 0.0f, 1.0f);
                return c;
            });
    }
    // Reached only by a kind that matches no case; it gives the same white pixel as None.
    return Image(1, 1, {255, 255, 255, 255});
}

}  // namespace engine
