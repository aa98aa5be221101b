#include "engine/render/ui_fonts.h"

#include <fstream>

#include <imgui.h>

namespace engine {
namespace {

bool readable(const char* path) { return std::ifstream(path, std::ios::binary).good(); }

}  // namespace

bool UiFonts::load() {
    ImGuiIO& io = ImGui::GetIO();
    if (!readable(kUiFontPath) || !readable(kUiBoldFontPath)) {
        ImFont* fallback = io.Fonts->AddFontDefault();
        regular_.fill(fallback);
        bold_.fill(fallback);
        return false;
    }
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        regular_[i] = io.Fonts->AddFontFromFileTTF(kUiFontPath, kSizes[i], &config);
    }
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        bold_[i] = io.Fonts->AddFontFromFileTTF(kUiBoldFontPath, kSizes[i], &config);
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
