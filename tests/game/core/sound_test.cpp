/*
 * Runs the sound manager and the settings panel together against the engine's stored preferences.
 * The key names are crossed: "SoundManager" switches the music and "MusicManager" switches the
 * effects, and SoundHandler and MusicHandler follow the same crossing. The fixture wires both
 * components by hand, start() runs their first frame, and missing keys get their defaults there.
 * After that the handlers change the stored switches and the on and off objects, and the play
 * calls obey what is stored.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_settings.h"

namespace {

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* root = engine.world().CreateObject("Sound");
        sound = root->AddComponent<SoundManager>();
        effects = engine.world().CreateObject("SoundPlayer", root)->AddComponent<engine::AudioSource>();
        music = engine.world().CreateObject("MusicPlayer", root)->AddComponent<engine::AudioSource>();
        // With automatic play off, playCount and isPlaying show only what the manager did.
        effects->playOnAwake = music->playOnAwake = false;
        music->loop = true;
        sound->playSound = effects;
        sound->playMusic = music;
        sound->soundInfos = SoundManager::DefaultSoundInfos();
        sound->musicInfos = SoundManager::DefaultMusicInfos();

        engine::GameObject* panel = engine.world().CreateObject("Settings");
        // The pairs are music, effects and vibration in that order, so index 0 belongs to the
        // "SoundManager" key and index 1 to "MusicManager".
        for (auto* slot : {&on[0], &off[0], &on[1], &off[1], &on[2], &off[2]})
            *slot = engine.world().CreateObject("switch", panel);
        settings = panel->AddComponent<SoundSettings>();
        settings->soundOn = on[0], settings->soundOff = off[0];
        settings->musicOn = on[1], settings->musicOff = off[1];
        settings->vibOn = on[2], settings->vibOff = off[2];
    }
    // Kept out of SetUp so that a test can store its own preferences before the components start
    // and read them.
    void start() { engine.StepFrames(1); }
    engine::Prefs& prefs() { return engine.prefs(); }

    engine::Engine engine;
    SoundManager* sound = nullptr;
    SoundSettings* settings = nullptr;
    engine::AudioSource* effects = nullptr;
    engine::AudioSource* music = nullptr;
    engine::GameObject* on[3] = {};
    engine::GameObject* off[3] = {};
};

TEST_F(SoundTest, FirstRunShowsEverySwitchOn) {
    start();
    EXPECT_EQ(prefs().GetString("SoundManager"), "ON");
    EXPECT_EQ(prefs().GetString("MusicManager"), "ON");
    EXPECT_EQ(prefs().GetString("Vibrations"), "ON");
    // The fallback of -1 tells a stored 0 from a missing key. The check values start at 0 although
    // the switches start at ON.
    EXPECT_EQ(prefs().GetInt("SoundCheck", -1), 0);
    EXPECT_EQ(prefs().GetInt("MusicCheck", -1), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(on[i]->activeSelf()) << i;
        EXPECT_FALSE(off[i]->activeSelf()) << i;
    }
}

TEST_F(SoundTest, StoredSwitchesAreShownAsTheyAre) {
    // Stored before start(), so the defaults find these two keys taken. "MusicManager" is left
    // missing and is therefore shown as on.
    prefs().SetString("SoundManager", "OFF");
    prefs().SetString("Vibrations", "OFF");
    start();
    EXPECT_TRUE(off[0]->activeSelf() && !on[0]->activeSelf());
    EXPECT_TRUE(on[1]->activeSelf() && !off[1]->activeSelf());
    EXPECT_TRUE(off[2]->activeSelf() && !on[2]->activeSelf());
    EXPECT_EQ(prefs().GetString("SoundManager"), "OFF") << "defaults only fill missing keys";
}

TEST_F(SoundTest, EffectsOffLeavesTheMusicPlaying) {
    start();
    sound->PlayMusic("main_menu");
    // Despite its name this key silences the effects, so the cheer is not played while the menu
    // track goes on.
    prefs().SetString("MusicManager", "OFF");
    sound->PlaySound("cheer");
    engine.StepFrames(1);
    EXPECT_EQ(effects->playCount(), 0);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, "main_menu");
}

TEST_F(SoundTest, NamesPlayTheirClipAndUnknownNamesPlayNothing) {
    start();
    sound->PlaySound("oh_no");
    EXPECT_EQ(effects->clip, "oh_no");
    EXPECT_EQ(effects->playCount(), 1);
    // Wrong case, a trailing space, an empty name and an unknown one all miss the table. The
    // source keeps both its clip and its count from the valid call before.
    for (const char* name : {"Oh_no", "oh_no ", "", "fanfare"}) sound->PlaySound(name);
    EXPECT_EQ(effects->playCount(), 1);
    EXPECT_EQ(effects->clip, "oh_no");
}

TEST_F(SoundTest, MusicSwitchStopsAtOnceAndStartsTheMenuTrack) {
    start();
    sound->PlayMusic("factory_mode");
    engine.StepFrames(1);
    ASSERT_TRUE(music->isPlaying());
    settings->SoundHandler(0);
    // Checked without stepping a frame, because the handler itself has to stop the music.
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(prefs().GetString("SoundManager"), "OFF");
    EXPECT_EQ(prefs().GetInt("SoundCheck"), 0);
    // Switching back on does not resume factory_mode, the track that was cut off; it starts
    // main_menu.
    settings->SoundHandler(1);
    engine.StepFrames(1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, "main_menu");
    EXPECT_EQ(prefs().GetInt("SoundCheck"), 1);
    EXPECT_TRUE(on[0]->activeSelf() && !off[0]->activeSelf());
}

TEST_F(SoundTest, EffectsAndVibrationSwitches) {
    start();
    settings->MusicHandler(0);
    settings->Vibrations(0);
    EXPECT_EQ(prefs().GetString("MusicManager"), "OFF");
    EXPECT_EQ(prefs().GetString("Vibrations"), "OFF");
    EXPECT_TRUE(off[1]->activeSelf() && off[2]->activeSelf());
    // The handler's argument also lands in the check key, so 1 leaves "ON" in the switch and 1 in
    // "MusicCheck".
    settings->MusicHandler(1);
    EXPECT_EQ(prefs().GetString("MusicManager"), "ON");
    EXPECT_EQ(prefs().GetInt("MusicCheck"), 1);
}

// One row gives the two stored check values and the switches expected after the mute.
struct RemoteMuteCase {
    int soundCheck;
    int musicCheck;
    const char* musicSwitch;    // "SoundManager"
    const char* effectsSwitch;  // "MusicManager"
};

TEST_F(SoundTest, RemoteMuteKeepsOnlyWhatThePlayerSwitchedOn) {
    const RemoteMuteCase cases[] = {
        {0, 0, "OFF", "OFF"},
        {1, 0, "ON", "OFF"},
        {0, 1, "OFF", "ON"},
        {1, 1, "ON", "ON"},
    };
    for (const auto& c : cases) {
        prefs().SetInt("SoundCheck", c.soundCheck);
        prefs().SetInt("MusicCheck", c.musicCheck);
        // Both switches go back to ON for each row, so an OFF can only come from the mute. With
        // checks 1 and 0, for example, the music stays ON and the effects go OFF. The call is
        // static and works on the preferences alone, so no start() is needed.
        prefs().SetString("SoundManager", "ON");
        prefs().SetString("MusicManager", "ON");
        SoundSettings::ApplyRemoteMute();
        EXPECT_EQ(prefs().GetString("SoundManager"), c.musicSwitch) << c.soundCheck << c.musicCheck;
        EXPECT_EQ(prefs().GetString("MusicManager"), c.effectsSwitch) << c.soundCheck << c.musicCheck;
    }
}

TEST_F(SoundTest, MuteAllLeavesTheLastTrackLoadedAndSilent) {
    start();
    sound->PlayMusic("train_mode");
    sound->muteAllSounds(0.0f);
    engine.StepFrames(1);
    // The source still holds a clip after the mute, so silence has to be read from the volume and
    // from isPlaying, not from an empty clip.
    EXPECT_EQ(music->clip, "train_mode") << "the last entry of the table";
    EXPECT_FLOAT_EQ(music->volume, 0.0f);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(SoundTest, WhistleAndMenuMusicFiveSecondsAfterStart) {
    start();
    // 4.9 s stays short of the five-second mark even with the frame from start(), and the next 0.2
    // s carries the clock past it.
    engine.StepSeconds(4.9);
    EXPECT_EQ(effects->playCount(), 0);
    engine.StepSeconds(0.2);
    EXPECT_EQ(effects->clip, "Wistle");
    EXPECT_EQ(music->clip, "main_menu");
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundTest, AManagerMadeOnDemandHasEmptyTablesAndPlaysNothing) {
    engine::Destroy(sound->gameObject());
    // The frame lets the destruction finish, so that Instance makes a new manager instead of
    // finding the old one. The fixture filled the tables of the old one by hand, so the new one
    // has none and the play calls just have to return.
    engine.StepFrames(1);
    SoundManager* made = SoundManager::Instance();
    ASSERT_NE(made, nullptr);
    made->PlaySound("cheer");
    made->PlayMusic("main_menu");
    EXPECT_TRUE(made->soundInfos.empty());
}

}  // namespace
