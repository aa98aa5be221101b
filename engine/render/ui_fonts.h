#pragma once
// DejaVu Sans, regular and bold, at a few sizes in the ImGui font atlas; text of any size is
// drawn from the nearest larger one.
#include <array>

struct ImFont;

namespace engine {

inline constexpr const char* kUiFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kUiBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class UiFonts {
public:
    static constexpr std::array<float, 4> kSizes{18.0f, 30.0f, 48.0f, 80.0f};

    // Fills the current ImGui context's atlas, rasterised at `pixelRatio` framebuffer pixels per
    // window pixel so text stays sharp on high-DPI screens. False when the files are missing and
    // ImGui's own font stands in for every size.
    bool load(float pixelRatio);
    ImFont* pick(float size, bool bold) const;

private:
    std::array<ImFont*, kSizes.size()> regular_{};
    std::array<ImFont*, kSizes.size()> bold_{};
};

}  // namespace engine
