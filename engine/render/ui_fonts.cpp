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

}  // namespace

bool UiFonts::load(float pixelRatio) {
    ImGuiIO& io = ImGui::GetIO();
    const float ratio = pixelRatio > 1.0f ? pixelRatio : 1.0f;
    io.FontGlobalScale = 1.0f / ratio;  // the inspector's text; the painter passes sizes itself
    if (!readable(kUiFontPath) || !readable(kUiBoldFontPath)) {
        io.FontGlobalScale = 1.0f;
        ImFont* fallback = io.Fonts->AddFontDefault();
        regular_.fill(fallback);
        bold_.fill(fallback);
        return false;
    }
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        const ImFontConfig config = configFor(kSizes[i]);
        regular_[i] = io.Fonts->AddFontFromFileTTF(kUiFontPath, kSizes[i] * ratio, &config);
    }
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        const ImFontConfig config = configFor(kSizes[i]);
        bold_[i] = io.Fonts->AddFontFromFileTTF(kUiBoldFontPath, kSizes[i] * ratio, &config);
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

}  // namespace engine
