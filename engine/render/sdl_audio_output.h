#pragma once
// Sound through SDL's audio device: the voices are mixed on SDL's callback thread. It goes with
// the window layer, so a headless run loads no SDL.
#include <memory>

#include "engine/audio/audio_output.h"

namespace engine {

// The device, or null (logged) when no device opens.
std::shared_ptr<AudioOutput> openSdlAudioOutput(const ClipBank& bank = ClipBank::shared());

// At once, while the device opens on a thread of its own (a sound server that does not answer
// can take a tenth of a second). What is played meanwhile sounds once the device is up; when
// none opens (logged) it stays silent, keeping its record, and its kind() says "silent".
std::shared_ptr<AudioOutput> openSdlAudioOutputInBackground(const ClipBank& bank = ClipBank::shared());

}  // namespace engine
