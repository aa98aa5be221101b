#pragma once
// DejaVu Sans, regular and bold, at a few sizes in an ImGui font atlas; text of any size is
// drawn from the nearest larger one.
#include <array>
#include <memory>

struct ImFont;
struct ImFontAtlas;

namespace engine {

inline constexpr const char* kUiFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kUiBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class UiFonts {
public:
    static constexpr std::array<float, 4> kSizes{18.0f, 30.0f, 48.0f, 80.0f};

    // Fills the atlas, rasterised at `pixelRatio` framebuffer pixels per window pixel so text
    // stays sharp on high-DPI screens. False when the files are missing and ImGui's own font
    // stands in for every size.
    bool load(ImFontAtlas& atlas, float pixelRatio);
    ImFont* pick(float size, bool bold) const;

private:
    std::array<ImFont*, kSizes.size()> regular_{};
    std::array<ImFont*, kSizes.size()> bold_{};
};

// The fonts rasterised into an atlas of their own, ready to upload: the slowest part of the UI's
// start, and free of GL, so it can run beside the window's opening. Build it while no ImGui
// context exists in the process (ImGui's allocations count into the current one).
struct UiFontAtlas {
    std::unique_ptr<ImFontAtlas> atlas;
    UiFonts fonts;
    float pixelRatio = 1.0f;
    bool builtIn = false;  // the font files are missing

    UiFontAtlas();
    ~UiFontAtlas();
    UiFontAtlas(UiFontAtlas&&) noexcept;
    UiFontAtlas& operator=(UiFontAtlas&&) noexcept;
};

UiFontAtlas buildUiFontAtlas(float pixelRatio);

}  // namespace engine
