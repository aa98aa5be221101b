#pragma once
// The output of a headless run or a machine without a sound device: it keeps the record of
// every play and makes no sound.
#include <memory>

#include "engine/audio/audio_output.h"

namespace engine {

class SilentAudioOutput final : public AudioOutput {
public:
    explicit SilentAudioOutput(const ClipBank& bank = ClipBank::shared()) : AudioOutput(bank) {}
    const char* kind() const override { return "silent"; }

protected:
    void startVoice(PlayerId, const std::string&, float, bool) override {}
    void stopVoice(PlayerId) override {}
    void changeVoice(PlayerId, float, bool) override {}
    void startOneShot(const std::string&, float) override {}
    void pauseDevice(bool) override {}
    void muteDevice(bool) override {}
};

std::shared_ptr<AudioOutput> makeSilentAudioOutput(const ClipBank& bank = ClipBank::shared());

}  // namespace engine
