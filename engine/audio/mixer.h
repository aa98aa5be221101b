#pragma once
// Sums the voices that are sounding into one mono stream. It knows nothing of threads: the
// SDL output calls it from the device callback under the device lock.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class Mixer {
public:
    using Key = std::uint32_t;
    static constexpr std::size_t kMaxVoices = 48;

    explicit Mixer(int sampleRate);

    // A player has one voice: playing again cuts the voice it had.
    void play(Key player, std::shared_ptr<const AudioClip> clip, float volume, bool loop);
    void stop(Key player);
    void setVolume(Key player, float volume);
    void setLoop(Key player, bool loop);
    // One-shots overlap freely; when too many sound at once the oldest one gives way.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volume);
    void setMuted(bool muted);
    void stopAll();

    // Writes (does not add) frames samples.
    void render(float* out, std::size_t frames);

    std::size_t voiceCount() const { return voices_.size(); }
    bool isSounding(Key player) const;
    int sampleRate() const { return sampleRate_; }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        Key player = 0;
        bool oneShot = false;
        bool loop = false;
        bool stopping = false;
        double position = 0.0;
        double step = 1.0;
        float volume = 1.0f;  // what the player asked for
        float gain = 1.0f;    // where the voice is on its way there
    };
    Voice* voiceOf(Key player);
    void fadeOut(Voice& voice) { voice.stopping = true; }
    void makeRoom();
    // Adds one voice's samples; false once it has finished.
    bool mixVoice(Voice& voice, float* out, std::size_t frames);

    std::vector<Voice> voices_;
    int sampleRate_;
    bool muted_ = false;
    float master_ = 1.0f;
    float ramp_;  // per-sample gain change: a few milliseconds from silence to full
};

}  // namespace engine
