#pragma once
// A sound that belongs to an object: one clip, played, stopped and looped, plus one-shots
// at the object's position. The fields are plain so scenes and the automation driver can set
// them; the player follows them on the next call or frame.
#include <string>

#include "engine/audio/audio_player.h"
#include "engine/object/component.h"

namespace engine {

class AudioSource : public Component {
    TT_COMPONENT(AudioSource)
public:
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    // Plays as soon as the object is in play, and again each time it is switched back on.
    bool playOnAwake = true;

    static void reflect(Reflector<AudioSource>& r);

    // A source that is switched off (or on an inactive object) plays nothing.
    void Play();
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(std::string clipName, float volumeScale);
    void PlayOneShot(std::string clipName) { PlayOneShot(std::move(clipName), 1.0f); }

    int playCount() const { return player_.playCount(); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void follow();

    AudioPlayer player_;
    // The field values the player was last given.
    std::string givenClip_;
    float givenVolume_ = 1.0f;
    bool givenLoop_ = false;
    bool started_ = false;
};

}  // namespace engine
