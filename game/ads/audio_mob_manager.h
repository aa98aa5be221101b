#pragma once
// Audio ads between levels: asks the audio-ad SDK for an ad and plays it when it arrives; the
// music and the inactivity countdown make way while it plays.
#include <functional>
#include <vector>

#include "engine/object/component.h"

class AudioMobManager : public engine::Component {
    TT_COMPONENT(AudioMobManager)
public:
    static constexpr const char* kMusicAfterAd = "factory_mode";

    static engine::Ref<AudioMobManager> instance;

    void RequestAndPlayAudioMobAd();
    void hideAudioMob();
    static void GetAdAvailability();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void reflect(engine::Reflector<AudioMobManager>& r);

private:
    void OnPlaybackStarted();
    void OnPlaybackCompleted();

    std::vector<std::function<void()>> unsubscribe_;
};
