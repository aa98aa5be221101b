#pragma once
// Plays every effect and music track by name through one effects player and one music
// player. "MusicManager" gates the effects and "SoundManager" the music (the keys are named
// the other way round; the game has always read them so).
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/object/ref.h"
#include "engine/object/reflection.h"
#include "engine/object/reflector.h"
#include "game/core/dependency_injection.h"

inline constexpr const char* kTableEndLabel = "_____________________END_____________________";

struct SoundInfo {
    std::string soundId;
    std::string soundClip;  // a clip of the bank
    std::string end = kTableEndLabel;
};

struct MusicInfo {
    std::string musicId;
    std::string musicClip;
    std::string end = kTableEndLabel;
};

template <>
struct engine::JsonCodec<SoundInfo> {
    static const char* kind() { return "SoundInfo"; }
    static Json encode(const SoundInfo& s) { return Json{{"soundId", s.soundId}, {"soundClip", s.soundClip}}; }
    static SoundInfo decode(const Json& j) {
        if (!j.is_object()) throw ReflectionError("expected {soundId, soundClip}");
        return SoundInfo{j.value("soundId", std::string()), j.value("soundClip", std::string())};
    }
};

template <>
struct engine::JsonCodec<MusicInfo> {
    static const char* kind() { return "MusicInfo"; }
    static Json encode(const MusicInfo& m) { return Json{{"musicId", m.musicId}, {"musicClip", m.musicClip}}; }
    static MusicInfo decode(const Json& j) {
        if (!j.is_object()) throw ReflectionError("expected {musicId, musicClip}");
        return MusicInfo{j.value("musicId", std::string()), j.value("musicClip", std::string())};
    }
};

class SoundManager : public DependencyInjection<SoundManager> {
    TT_COMPONENT(SoundManager)
public:
    static constexpr const char* kEffectsSwitchKey = "MusicManager";
    static constexpr const char* kMusicSwitchKey = "SoundManager";
    static constexpr const char* kOn = "ON";
    static constexpr const char* kOff = "OFF";
    static constexpr float kWhistleDelay = 5.0f;

    engine::Ref<engine::AudioSource> playSound;
    std::vector<SoundInfo> soundInfos;
    engine::Ref<engine::AudioSource> playMusic;
    std::vector<MusicInfo> musicInfos;

    // Each name of the game mapped to the bank's clip of the same name.
    static std::vector<SoundInfo> DefaultSoundInfos();
    static std::vector<MusicInfo> DefaultMusicInfos();

    void PlaySound(const std::string& soundId);
    void PlayMusic(const std::string& musicId);
    void muteAllSounds(float volume);

    void Start() override;

    // Lists the manager in use ("SoundManager.instance").
    static void RegisterStatics();
    static void reflect(engine::Reflector<SoundManager>& r);

private:
    void startMenuMusic();
};
