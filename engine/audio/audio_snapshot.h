#pragma once
// What the automation command "sounds" answers: every player with its last clip, volume,
// play count and whether it is playing, and the recent one-shots.
#include <nlohmann/json_fwd.hpp>

#include "engine/audio/audio_output.h"

namespace engine {

nlohmann::json soundsSnapshot(const AudioOutput& output);

}  // namespace engine
