/*
 * Builds the output that plays nothing, handed out as AudioOutput.
 */
#include "engine/audio/silent_audio_output.h"

namespace engine {

std::shared_ptr<AudioOutput> makeSilentAudioOutput(const ClipBank& bank) {
    return std::make_shared<SilentAudioOutput>(bank);
}

}  // namespace engine
