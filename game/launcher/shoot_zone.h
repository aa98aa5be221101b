#pragma once
// The object a flick or a drag must start on: the ready ball's zone.

namespace game::launcher {

inline constexpr const char* kShootZoneName = "Shoot";

}  // namespace game::launcher
