#pragma once
// The settings panel: on/off switches for music ("SoundManager"), effects ("MusicManager") and
// vibration, the remove-ads purchase and two test buttons. Of each pair of switch buttons the
// one matching the stored state is shown.
#include <string>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"

class SoundSettings : public engine::Component {
    TT_COMPONENT(SoundSettings)
public:
    static constexpr const char* kVibrationsKey = "Vibrations";
    static constexpr const char* kSoundCheckKey = "SoundCheck";
    static constexpr const char* kMusicCheckKey = "MusicCheck";

    engine::Ref<engine::GameObject> soundOn, soundOff;
    engine::Ref<engine::GameObject> musicOn, musicOff;
    engine::Ref<engine::GameObject> vibOn, vibOff;
    engine::Ref<engine::GameObject> moreGames, removeAds;
    std::string GetId;

    // num 0 = off, anything else = on.
    void SoundHandler(int num);
    void MusicHandler(int num);
    void Vibrations(int num);
    void InappBuy(const std::string& productId);
    void resetmode();
    void unlocklevels();

    // The switch defaults, written only when missing.
    static void WriteSwitchDefaults();
    // A remote mute silences both channels, except one the player switched on himself.
    static void ApplyRemoteMute();

    void OnEnable() override;
    void Start() override;

    static void reflect(engine::Reflector<SoundSettings>& r);

private:
    void showSwitches();
    static void showPair(const engine::Ref<engine::GameObject>& on, const engine::Ref<engine::GameObject>& off,
                         bool isOn);
};
