#pragma once
// A procedural texture described by a few values. Equal descriptions share one texture, so a
// description is cheap to copy and compare and carries no heap memory (it sits in every DrawItem).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

// A short inline text (can labels, badges): longer texts are cut, never allocated.
class ShortLabel {
public:
    static constexpr std::size_t kCapacity = 23;

    constexpr ShortLabel() = default;
    constexpr ShortLabel(std::string_view text) { assign(text); }  // NOLINT: implicit on purpose
    constexpr ShortLabel(const char* text) : ShortLabel(std::string_view(text)) {}

    constexpr void assign(std::string_view text) {
        length_ = static_cast<std::uint8_t>(std::min(text.size(), kCapacity));
        std::fill(std::begin(chars_), std::end(chars_), '\0');
        std::copy_n(text.begin(), length_, chars_);
    }
    constexpr std::string_view view() const { return {chars_, length_}; }
    constexpr bool empty() const { return length_ == 0; }

    friend constexpr bool operator==(const ShortLabel& a, const ShortLabel& b) {
        return a.view() == b.view();
    }

private:
    char chars_[kCapacity + 1]{};
    std::uint8_t length_ = 0;
};

enum class TextureKind {
    None,      // no texture: the item's colour alone
    Stripes,   // bands of primary and secondary
    Label,     // a can label: primary ground, secondary rims, the label text in accent
    Gradient,  // primary to secondary
    Checker,   // cells of primary and secondary
    Noise,     // smooth tileable noise between primary and secondary (wood, sand, metal)
    Disc,      // a round disc of primary, clear outside; with a radial fill, a pie slice
    Planks,    // `repeat` boards with grain in a bevelled frame: crates; along v (Horizontal), staves
    Plate,     // brushed metal with a bevelled rim and `repeat` rivets a side
    Grain,     // planed wood: growth rings, `repeat` across, under a soft bevel
    Sign,      // the label text once, centred, in accent ringed by secondary on primary; `repeat`
               // squares wide
};

// The direction in which the colours change: Vertical gives horizontal bands and a
// bottom-to-top gradient, Horizontal gives vertical stripes and a left-to-right gradient.
enum class PatternAxis { Vertical, Horizontal };

struct TextureDesc {
    TextureKind kind = TextureKind::None;
    glm::vec4 primary{1.0f};
    glm::vec4 secondary{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 accent{1.0f};
    ShortLabel label;
    int repeat = 4;  // stripe pairs, checker cells per side, noise frequency, boards, rivets
    PatternAxis axis = PatternAxis::Vertical;
    std::uint32_t seed = 1;  // noise only

    bool textured() const { return kind != TextureKind::None; }
    friend bool operator==(const TextureDesc&, const TextureDesc&) = default;
};

struct TextureDescHash {
    std::size_t operator()(const TextureDesc& d) const noexcept {
        std::size_t h = static_cast<std::size_t>(d.kind);
        const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        const auto mixColour = [&](const glm::vec4& c) {
            for (int i = 0; i < 4; ++i) mix(std::hash<float>{}(c[i]));
        };
        mixColour(d.primary);
        mixColour(d.secondary);
        mixColour(d.accent);
        mix(std::hash<std::string_view>{}(d.label.view()));
        mix(static_cast<std::size_t>(d.repeat));
        mix(static_cast<std::size_t>(d.axis));
        mix(d.seed);
        return h;
    }
};

}  // namespace engine
