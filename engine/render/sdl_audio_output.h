#pragma once
// Sound through SDL's audio device: the voices are mixed on SDL's callback thread. It goes with
// the window layer, so a headless run loads no SDL.
#include <memory>

#include "engine/audio/audio_output.h"

namespace engine {

// The device, or null (logged) when no device opens.
std::shared_ptr<AudioOutput> openSdlAudioOutput(const ClipBank& bank = ClipBank::shared());

}  // namespace engine
