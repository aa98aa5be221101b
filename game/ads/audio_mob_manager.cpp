/*
 * Plays audio ads through the service hub's SDK and makes the game quiet around them. Start
 * subscribes to the SDK's events; when playback starts, sounds are muted and the inactivity
 * countdown is paused, and when it completes both are restored and music starts again. Requests
 * and skips only go to the SDK, so the game's state changes on its events and not on the calls
 * themselves.
 */
#include "game/ads/audio_mob_manager.h"

#include "engine/object/reflector.h"
#include "game/core/run_state.h"

#include "engine/log/log.h"
#include "engine/runtime/engine.h"
#include "game/ads/inactivity_countdown.h"
#include "game/core/sound_manager.h"
#include "sdk/services/service_hub.h"

engine::Ref<AudioMobManager> AudioMobManager::instance;

namespace {
// Clears the static reference between runs, so a new run does not begin with the previous run's
// component.
[[maybe_unused]] const bool kAudioMobManagerRunStateListed = game::ListRunStateReset([] { AudioMobManager::instance.reset(); });
}  // namespace

namespace {

sdk::AudioAdsSdk& audioAds(engine::Engine& engine) { return sdk::ServiceHub::Of(engine).audioAds(); }

// Does nothing when the scene has no countdown.
void setCountdown(bool on) {
    if (InactivityCountdown::instance) InactivityCountdown::instance->CanCheckInActivty = on;
}

}  // namespace

void AudioMobManager::Awake() { instance = this; }

void AudioMobManager::Start() {
    sdk::AudioAdsSdk& ads = audioAds(engine());
    engine::Ref<AudioMobManager> self(this);
    // Adds a handler and stores the matching removal, so OnDestroy can undo every subscription
    // without knowing the lists. The removal refers to the SDK's own list, so the SDK must still
    // exist when the component is destroyed.
    auto keep = [this](sdk::Listeners<bool>& list, std::function<void(const bool&)> handler) {
        const sdk::ListenerId id = list.add(std::move(handler));
        unsubscribe_.push_back([&list, id] { list.remove(id); });
    };
    keep(ads.requestCompleted, [](const bool&) {});
    keep(ads.playbackStarted, [self](const bool&) { if (self) self->OnPlaybackStarted(); });
    keep(ads.playbackCompleted, [self](const bool&) { if (self) self->OnPlaybackCompleted(); });
    keep(ads.skipAvailable, [](const bool&) {});
    GetAdAvailability();
}

void AudioMobManager::OnDestroy() {
    for (auto& remove : unsubscribe_) remove();
    unsubscribe_.clear();
}

void AudioMobManager::RequestAndPlayAudioMobAd() {
    // Not gated by the remove-ads switch: audio ads go on after ads were removed.
    audioAds(engine()).requestAndPlay();
}

// Restores neither sound nor countdown itself; that is left to OnPlaybackCompleted.
void AudioMobManager::hideAudioMob() { audioAds(engine()).skip(); }

void AudioMobManager::GetAdAvailability() {
    // The answer is not used; asking warms the SDK up.
    if (engine::Engine* e = engine::Engine::current()) audioAds(*e).getAdAvailability([](bool) {});
}

void AudioMobManager::OnPlaybackStarted() {
    engine::Log::info("audio ad started");
    // Undone by the 1.0f in OnPlaybackCompleted; the two handlers must stay a pair.
    if (SoundManager* sound = SoundManager::instance.get()) sound->muteAllSounds(0.0f);
    setCountdown(false);
    // The ad event of an audio ad sends nothing.
}

void AudioMobManager::OnPlaybackCompleted() {
    engine::Log::info("audio ad completed");
    if (SoundManager* sound = SoundManager::instance.get()) {
        // Sounds come back before the music is started, so the track does not begin while
        // everything is muted.
        sound->muteAllSounds(1.0f);
        sound->PlayMusic(kMusicAfterAd);
    }
    setCountdown(true);
}

void AudioMobManager::reflect(engine::Reflector<AudioMobManager>& r) {
    r.method("RequestAndPlayAudioMobAd", &AudioMobManager::RequestAndPlayAudioMobAd)
        .method("hideAudioMob", &AudioMobManager::hideAudioMob);
}
