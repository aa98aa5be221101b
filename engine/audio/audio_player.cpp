/*
 * Forwards calls to one player inside an output, reached through a weak pointer that is locked for
 * the length of the call. Once the output has gone, the lock fails and the call does nothing, or
 * answers false or 0. Clip, volume and loop are also kept here, so attach can hand them to a fresh
 * player. The id has meaning only with the output that gave it, so the two are set, moved and
 * cleared together.
 */
#include "engine/audio/audio_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AudioPlayer::AudioPlayer(const std::shared_ptr<AudioOutput>& output, std::string name) {
    attach(output, std::move(name));
}

AudioPlayer::~AudioPlayer() { detach(); }

AudioPlayer::AudioPlayer(AudioPlayer&& other) noexcept
    : output_(std::move(other.output_)), id_(std::exchange(other.id_, 0)), name_(std::move(other.name_)),
      clip_(std::move(other.clip_)), volume_(other.volume_), loop_(other.loop_) {
    other.output_.reset();
}

AudioPlayer& AudioPlayer::operator=(AudioPlayer&& other) noexcept {
    if (this != &other) {
        // The player held so far is removed first; once its id is overwritten, this handle could
        // no longer remove it.
        detach();
        output_ = std::move(other.output_);
        other.output_.reset();
        id_ = std::exchange(other.id_, 0);
        name_ = std::move(other.name_);
        clip_ = std::move(other.clip_);
        volume_ = other.volume_;
        loop_ = other.loop_;
    }
    return *this;
}

void AudioPlayer::attach(const std::shared_ptr<AudioOutput>& output, std::string name) {
    detach();
    name_ = std::move(name);
    if (!output) return;
    output_ = output;
    id_ = output->addPlayer(name_);
    output->setVolume(id_, volume_);
    output->setLoop(id_, loop_);
    if (!clip_.empty()) output->setClip(id_, clip_);
}

void AudioPlayer::detach() {
    if (auto out = output()) out->removePlayer(id_);
    output_.reset();
    id_ = 0;
}

void AudioPlayer::setClip(std::string_view clip) {
    clip_ = std::string(clip);
    if (auto out = output()) out->setClip(id_, clip_);
}

void AudioPlayer::play() {
    if (auto out = output()) out->play(id_);
}

void AudioPlayer::stop() {
    if (auto out = output()) out->stop(id_);
}

void AudioPlayer::setVolume(float volume) {
    if (auto out = output()) {
        out->setVolume(id_, volume);
        if (auto state = out->player(id_)) volume_ = state->volume;  // the output checks and clamps it
    } else if (std::isfinite(volume)) {
        // With no output to check the value, NaN or infinity leaves the old volume and 1.5 becomes
        // 1.
        volume_ = std::clamp(volume, 0.0f, 1.0f);
    }
}

void AudioPlayer::setLoop(bool loop) {
    loop_ = loop;
    if (auto out = output()) out->setLoop(id_, loop);
}

bool AudioPlayer::isPlaying() const {
    auto out = output();
    return out && out->isPlaying(id_);
}

int AudioPlayer::playCount() const {
    auto out = output();
    if (!out) return 0;
    auto state = out->player(id_);
    return state ? state->playCount : 0;
}

// A volume of 0.5 with a scale of 0.8 is passed on as 0.4; the product is not clamped here.
void AudioPlayer::playOneShot(std::string_view clip, const glm::vec3& position, float volumeScale) {
    if (auto out = output()) out->playOneShotAt(clip, position, volume_ * volumeScale, name_);
}

}  // namespace engine
