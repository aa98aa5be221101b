#pragma once
// Calls by reflected names live in game/core; play code names them as its own.
#include "game/core/reflected_call.h"

namespace game::play {
using game::core::callOnFirst;
using game::core::TypeCall;
using game::core::TypeCalls;
}  // namespace game::play
