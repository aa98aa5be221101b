/*
 * Finds an effect or track by its id in a table and hands the matching clip name to one of two
 * audio sources. The stored switches are read on each request, so a changed switch counts from the
 * next call. With effects off a request is simply dropped, while a music request with music off
 * also stops the running track. Start puts off the opening whistle and menu track, which then pass
 * through the same two play methods.
 */
#include "game/core/sound_manager.h"

#include "engine/object/reflector.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/core/scene_names.h"
#include "game/core/sound_names.h"

std::vector<SoundInfo> SoundManager::DefaultSoundInfos() {
    std::vector<SoundInfo> table;
    for (const char* name : sounds::kEffects) table.push_back(SoundInfo{name, name});
    return table;
}

std::vector<MusicInfo> SoundManager::DefaultMusicInfos() {
    std::vector<MusicInfo> table;
    for (const char* name : sounds::kMusic) table.push_back(MusicInfo{name, name});
    return table;
}

void SoundManager::PlaySound(const std::string& soundId) {
    // Anything other than exactly "ON" counts as off.
    if (engine().prefs().GetString(kEffectsSwitchKey) != kOn) return;
    engine::AudioSource* player = playSound.get();
    if (!player) return;
    // The loop runs on after a match: two entries with one id are played in turn on the same
    // source, and an unknown id plays nothing.
    for (const SoundInfo& info : soundInfos) {
        if (info.soundId != soundId) continue;
        player->clip = info.soundClip;
        player->Play();
    }
}

void SoundManager::PlayMusic(const std::string& musicId) {
    engine::AudioSource* player = playMusic.get();
    // Tested before the null check because a call with music off has work to do:
    // SoundSettings::SoundHandler(0) stores "OFF" and then relies on this branch to silence the
    // track.
    if (engine().prefs().GetString(kMusicSwitchKey) != kOn) {
        if (player) player->Stop();
        return;
    }
    if (!player) return;
    for (const MusicInfo& info : musicInfos) {
        if (info.musicId != musicId) continue;
        player->clip = info.musicClip;
        player->Play();
    }
}

void SoundManager::muteAllSounds(float volume) {
    engine::AudioSource* player = playMusic.get();
    if (!player) return;
    for (const MusicInfo& info : musicInfos) {
        player->clip = info.musicClip;
        player->volume = volume;
        // Loading a clip stops the track, as the player's own load does.
        player->Stop();
    }
}

void SoundManager::Start() { Invoke("startMenuMusic", kWhistleDelay, [this] { startMenuMusic(); }); }

void SoundManager::startMenuMusic() {
    // The manager lives for the whole run: a player who is already in a level or a match by
    // then keeps that scene's music.
    const int scene = engine().scenes().activeSceneIndex();
    if (scene == scenes::kGameplayIndex || scene == scenes::kMultiplayerIndex) return;
    // Each call checks its own switch, so with effects off and music on the track starts without
    // the whistle.
    PlaySound(sounds::kWistle);
    PlayMusic(sounds::kMainMenuMusic);
}

void SoundManager::RegisterStatics() {
    engine::StaticRegistry::instance().add("SoundManager", [](engine::StaticReflector& r) {
        r.field("instance", &DependencyInjection<SoundManager>::instance);
    });
}

void SoundManager::reflect(engine::Reflector<SoundManager>& r) {
    r.field("playSound", &SoundManager::playSound)
        .field("soundInfos", &SoundManager::soundInfos)
        .field("playMusic", &SoundManager::playMusic)
        .field("musicInfos", &SoundManager::musicInfos)
        .method("PlaySound", &SoundManager::PlaySound)
        .method("PlayMusic", &SoundManager::PlayMusic)
        .method("muteAllSounds", &SoundManager::muteAllSounds);
}
