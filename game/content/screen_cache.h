#pragma once
// Checked screens in a compact binary form, so a start whose content did not change since its
// last check builds them without decoding and checking the files again. Reading refuses
// anything that does not decode to exactly what was written (wrong size, bad value, trailing
// bytes): the caller then checks the files as usual.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/content/screen_spec.h"

namespace game::content {

using CheckedScreens = std::map<std::string, WidgetSpec, std::less<>>;

std::string EncodeScreens(const CheckedScreens& screens);
std::optional<CheckedScreens> DecodeScreens(std::string_view bytes);

}  // namespace game::content
