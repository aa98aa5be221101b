#include "engine/render/ui_fonts.h"

#include <fstream>

#include <imgui.h>

namespace engine {
namespace {

bool readable(const char* path) { return std::ifstream(path, std::ios::binary).good(); }

// Sideways oversampling sharpens small text only; the big sizes fill most of the atlas, which
// the first frame waits for, and gain nothing from it.
ImFontConfig configFor(float size) {
    ImFontConfig config;
    config.OversampleH = size < 40.0f ? 2 : 1;
    config.OversampleV = 1;
    return config;
}

float usableRatio(float pixelRatio) { return pixelRatio > 1.0f ? pixelRatio : 1.0f; }

}  // namespace

bool UiFonts::load(ImFontAtlas& atlas, float pixelRatio) {
    const float ratio = usableRatio(pixelRatio);
    if (!readable(kUiFontPath) || !readable(kUiBoldFontPath)) {
        ImFont* fallback = atlas.AddFontDefault();
        regular_.fill(fallback);
        bold_.fill(fallback);
        return false;
    }
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        const ImFontConfig config = configFor(kSizes[i]);
        regular_[i] = atlas.AddFontFromFileTTF(kUiFontPath, kSizes[i] * ratio, &config);
    }
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        const ImFontConfig config = configFor(kSizes[i]);
        bold_[i] = atlas.AddFontFromFileTTF(kUiBoldFontPath, kSizes[i] * ratio, &config);
    }
    return true;
}

ImFont* UiFonts::pick(float size, bool bold) const {
    const auto& set = bold ? bold_ : regular_;
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        if (kSizes[i] >= size) return set[i];
    }
    return set.back();
}

UiFontAtlas::UiFontAtlas() = default;
UiFontAtlas::~UiFontAtlas() = default;
UiFontAtlas::UiFontAtlas(UiFontAtlas&&) noexcept = default;
UiFontAtlas& UiFontAtlas::operator=(UiFontAtlas&&) noexcept = default;

UiFontAtlas buildUiFontAtlas(float pixelRatio) {
    UiFontAtlas built;
    built.atlas = std::make_unique<ImFontAtlas>();
    built.pixelRatio = usableRatio(pixelRatio);
    built.builtIn = !built.fonts.load(*built.atlas, built.pixelRatio);
    // Rasterised and turned into the RGBA pixels the GL back end uploads, here rather than in
    // the first frame.
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    built.atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
    return built;
}

}  // namespace engine
