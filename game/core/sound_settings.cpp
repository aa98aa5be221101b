/*
 * Keeps the stored switches, the visible button pairs and the running music in step. Start fills
 * in missing preferences and then picks the buttons from them. After that each switch handler
 * stores its state and swaps its own pair, and the sound and music handlers also ask SoundManager
 * for the menu track. Switching one of those two on sets a check flag as well, which
 * ApplyRemoteMute reads to decide which channel to turn back on.
 */
#include "game/core/sound_settings.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include <array>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/core/reflected_call.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"

namespace {

using game::core::prefs;

// An existing value is left alone, so a stored "OFF" survives the next start.
void writeStringIfMissing(const char* key, const char* value) {
    if (!prefs().HasKey(key)) prefs().SetString(key, value);
}

void writeIntIfMissing(const char* key, int value) {
    if (!prefs().HasKey(key)) prefs().SetInt(key, value);
}

bool isOn(const char* key) { return prefs().GetString(key) == SoundManager::kOn; }

// The test button unlocks these six lists; timer, daily and fantasy stay as they are.
constexpr std::array<const char*, 6> kTestUnlockEnvironments = {
    MyConstants::kShipyard, MyConstants::kFactory,    MyConstants::kBeach,
    MyConstants::kTrain,    MyConstants::kRandomMode, MyConstants::kDangerMode,
};
constexpr int kTestUnlockLevel = 88;
constexpr int kTestUnlockedEpisodes = 6;

}  // namespace

void SoundSettings::WriteSwitchDefaults() {
    writeStringIfMissing(SoundManager::kMusicSwitchKey, SoundManager::kOn);
    writeStringIfMissing(SoundManager::kEffectsSwitchKey, SoundManager::kOn);
    writeStringIfMissing(kVibrationsKey, SoundManager::kOn);
    writeIntIfMissing(kSoundCheckKey, 0);
    writeIntIfMissing(kMusicCheckKey, 0);
}

void SoundSettings::ApplyRemoteMute() {
    // Both channels go off first, then a flag of 1 turns its own channel back on: with SoundCheck
    // 1 and MusicCheck 0, music ends "ON" and effects "OFF". This changes preferences and nothing
    // else, so a playing track and the visible buttons stay as they are.
    prefs().SetString(SoundManager::kEffectsSwitchKey, SoundManager::kOff);
    prefs().SetString(SoundManager::kMusicSwitchKey, SoundManager::kOff);
    if (prefs().GetInt(kSoundCheckKey) == 1) prefs().SetString(SoundManager::kMusicSwitchKey, SoundManager::kOn);
    if (prefs().GetInt(kMusicCheckKey) == 1) prefs().SetString(SoundManager::kEffectsSwitchKey, SoundManager::kOn);
}

void SoundSettings::OnEnable() {
    if (moreGames) moreGames->SetActive(true);
    if (removeAds) removeAds->SetActive(true);
}

void SoundSettings::Start() {
    // The defaults have to come first, because showSwitches reads the same keys; on a first run it
    // then finds "ON" for all three.
    WriteSwitchDefaults();
    showSwitches();
}

void SoundSettings::showSwitches() {
    // The sound pair follows the music key and the music pair the effects key, just as
    // SoundHandler and MusicHandler write them. Changing the keys on one side alone would make the
    // buttons show the other channel's state.
    showPair(soundOn, soundOff, isOn(SoundManager::kMusicSwitchKey));
    showPair(musicOn, musicOff, isOn(SoundManager::kEffectsSwitchKey));
    showPair(vibOn, vibOff, isOn(kVibrationsKey));
}

void SoundSettings::showPair(const engine::Ref<engine::GameObject>& on, const engine::Ref<engine::GameObject>& off,
                             bool switchedOn) {
    // Either button may be unset; the other one is still updated.
    if (on) on->SetActive(switchedOn);
    if (off) off->SetActive(!switchedOn);
}

void SoundSettings::SoundHandler(int num) {
    const bool on = num != 0;
    prefs().SetString(SoundManager::kMusicSwitchKey, on ? SoundManager::kOn : SoundManager::kOff);
    showPair(soundOn, soundOff, on);
    if (on) prefs().SetInt(kSoundCheckKey, 1);
    // PlayMusic reads the switch stored above, so the write must come before this call: for num 0
    // it stops the player, otherwise it starts the menu track.
    SoundManager::Instance()->PlayMusic(sounds::kMainMenuMusic);
}

void SoundSettings::MusicHandler(int num) {
    const bool on = num != 0;
    prefs().SetString(SoundManager::kEffectsSwitchKey, on ? SoundManager::kOn : SoundManager::kOff);
    showPair(musicOn, musicOff, on);
    // Switching effects off ends here, so the music plays on and the check flag is not written.
    if (!on) return;
    // This obeys the music switch, not the effects switch just stored: the menu track starts from
    // here if music is on, and the player is stopped if it is off.
    SoundManager::Instance()->PlayMusic(sounds::kMainMenuMusic);
    prefs().SetInt(kMusicCheckKey, 1);
}

void SoundSettings::Vibrations(int num) {
    const bool on = num != 0;
    prefs().SetString(kVibrationsKey, on ? SoundManager::kOn : SoundManager::kOff);
    showPair(vibOn, vibOff, on);
}

void SoundSettings::InappBuy(const std::string& productId) {
    GetId = productId;
    // The purchase service lives in the economy folder above this one: reached by its name.
    if (!game::core::callOnFirst("Purchaser", "BuyProductID", nlohmann::json::array({productId})))
        engine::Log::warning("no purchase service: cannot buy " + productId);
}

void SoundSettings::resetmode() {
    // Writes 1 under the episode prefix followed by 0 to 5, six keys in all.
    for (int i = 0; i < kTestUnlockedEpisodes; ++i) prefs().SetInt(MyConstants::episodePref + std::to_string(i), 1);
}

void SoundSettings::unlocklevels() {
    // Overwrites whatever progress is stored, so a list that already stands above 88 goes back to
    // 88.
    for (const char* environment : kTestUnlockEnvironments)
        prefs().SetInt(MyConstants::ProgressKeyOf(environment), kTestUnlockLevel);
}

void SoundSettings::reflect(engine::Reflector<SoundSettings>& r) {
    r.field("soundOn", &SoundSettings::soundOn)
        .field("soundOff", &SoundSettings::soundOff)
        .field("musicOn", &SoundSettings::musicOn)
        .field("musicOff", &SoundSettings::musicOff)
        .field("vibOn", &SoundSettings::vibOn)
        .field("vibOff", &SoundSettings::vibOff)
        .field("moreGames", &SoundSettings::moreGames)
        .field("removeAds", &SoundSettings::removeAds)
        .field("GetId", &SoundSettings::GetId)
        .method("SoundHandler", &SoundSettings::SoundHandler)
        .method("MusicHandler", &SoundSettings::MusicHandler)
        .method("Vibrations", &SoundSettings::Vibrations)
        .method("InappBuy", &SoundSettings::InappBuy)
        .method("resetmode", &SoundSettings::resetmode)
        .method("unlocklevels", &SoundSettings::unlocklevels);
}
