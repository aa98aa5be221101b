#include "engine/audio/audio_source.h"

#include <bit>
#include <cstdint>

#include "engine/audio/audio_module.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/object/transform.h"
#include "engine/runtime/engine.h"

namespace engine {

void AudioSource::reflect(Reflector<AudioSource>& r) {
    r.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("isPlaying", &AudioSource::isPlaying)
        .method("PlayOneShot", static_cast<void (AudioSource::*)(std::string, float)>(&AudioSource::PlayOneShot));
}

void AudioSource::Awake() {
    if (AudioModule* audio = AudioModule::of(engine())) player_.attach(audio->sharedOutput(), objectName());
}

void AudioSource::OnEnable() {
    // The first time waits for Start, so values a scene sets after adding the source count.
    if (started_ && playOnAwake) Play();
}

void AudioSource::Start() {
    started_ = true;
    if (playOnAwake) Play();
}

void AudioSource::Update() { follow(); }

void AudioSource::OnDisable() { player_.stop(); }

void AudioSource::OnDestroy() { player_.detach(); }

void AudioSource::follow() {
    // Loading another clip stops the one playing, as it does when a scene swaps it.
    if (givenClip_ != clip) player_.setClip(givenClip_ = clip);
    // Compared bit for bit: a bad value is reported once, not every frame.
    if (std::bit_cast<std::uint32_t>(givenVolume_) != std::bit_cast<std::uint32_t>(volume))
        player_.setVolume(givenVolume_ = volume);
    if (givenLoop_ != loop) player_.setLoop(givenLoop_ = loop);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    follow();
    player_.play();
}

void AudioSource::Stop() { player_.stop(); }

bool AudioSource::isPlaying() const { return player_.isPlaying(); }

void AudioSource::PlayOneShot(std::string clipName, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    follow();
    player_.playOneShot(clipName, transform().position(), volumeScale);
}

}  // namespace engine
