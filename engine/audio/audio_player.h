#pragma once
// A handle to one player of an output: the effects player, the music player, the player of
// an audio source. It owns its player (removed when the handle goes) and is safe to keep
// after the output has gone: it then plays nothing. Settings given before it is attached
// are carried over when it is.
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_output.h"

namespace engine {

class AudioPlayer {
public:
    AudioPlayer() = default;
    AudioPlayer(const std::shared_ptr<AudioOutput>& output, std::string name);
    ~AudioPlayer();
    AudioPlayer(AudioPlayer&& other) noexcept;
    AudioPlayer& operator=(AudioPlayer&& other) noexcept;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void attach(const std::shared_ptr<AudioOutput>& output, std::string name);
    void detach();
    bool attached() const { return !output_.expired(); }

    void setClip(std::string_view clip);
    const std::string& clip() const { return clip_; }
    void play();
    void stop();
    void setVolume(float volume);
    float volume() const { return volume_; }
    void setLoop(bool loop);
    bool loop() const { return loop_; }
    bool isPlaying() const;
    int playCount() const;

    // Plays beside whatever this player is playing, at this player's volume times the scale.
    void playOneShot(std::string_view clip, const glm::vec3& position, float volumeScale = 1.0f);

private:
    std::shared_ptr<AudioOutput> output() const { return output_.lock(); }

    std::weak_ptr<AudioOutput> output_;
    AudioOutput::PlayerId id_ = 0;
    std::string name_;
    std::string clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
};

}  // namespace engine
