/*
 * Tests the audio source component inside a running engine, mostly by changing its fields or
 * calling it and then reading what reached the engine's silent output. A source gets its player
 * when frames are stepped, so tests set up the object, step once and then play. Later field edits
 * reach the player on a following step, while Play, Stop and switching off show at once. The last
 * tests cover reflection, cloning, destruction and the automation command that reports sounds.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio_module.h"
#include "engine/automation/driver.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {

class AudioSourceTest : public testing::Test {
protected:
    Engine engine;
    AudioOutput& out() { return AudioModule::of(engine)->output(); }

    // Fields are filled in after AddComponent(), yet playOnAwake still sees them, because the
    // source does not start before the first stepped frame. The world owns the object and its
    // source.
    AudioSource* sourceOn(const std::string& name, const std::string& clip, bool playOnAwake) {
        GameObject* o = engine.world().CreateObject(name);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = clip;
        s->playOnAwake = playOnAwake;
        return s;
    }
    // Returns a copy, so call it again after each change. The first player with the name wins; an
    // unknown name fails the test but still returns a default state, so the remaining checks run.
    AudioPlayerState stateOf(const std::string& name) {
        for (const auto& p : out().players())
            if (p.name == name) return p;
        ADD_FAILURE() << "no player named " << name;
        return {};
    }
};

TEST_F(AudioSourceTest, HeadlessEnginesRecordSilently) {
    ASSERT_NE(AudioModule::of(engine), nullptr);
    EXPECT_STREQ(out().kind(), "silent");
}

TEST_F(AudioSourceTest, PlayOnAwakeUsesTheValuesTheSceneSet) {
    sourceOn("RedCan", "bomb_blast", true);
    sourceOn("Quiet", "fuse", false);
    engine.StepFrames(1);
    EXPECT_EQ(stateOf("RedCan").clip, "bomb_blast");
    EXPECT_EQ(stateOf("RedCan").playCount, 1);
    EXPECT_TRUE(stateOf("RedCan").playing);
    EXPECT_EQ(stateOf("Quiet").playCount, 0);
}

TEST_F(AudioSourceTest, PlaysForItsClipsLengthOfGameFrames) {
    AudioSource* s = sourceOn("Can", "button_sound", false);
    engine.StepFrames(1);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Three frames are 0.05 s, inside the 0.09 s clip; the four that follow bring it to about
    // 0.117 s, past the end.
    engine.StepFrames(3);
    EXPECT_TRUE(s->isPlaying());
    engine.StepFrames(4);  // 0.09 s of clip is gone after six frames at 60 Hz
    EXPECT_FALSE(s->isPlaying());
    s->loop = true;
    s->Play();
    engine.StepSeconds(2.0);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // One plain play and one looped play. The many passes made in 2 s of looping do not count
    // separately.
    EXPECT_EQ(s->playCount(), 2);
}

TEST_F(AudioSourceTest, SwitchingOffStopsAndSwitchingOnPlaysAgain) {
    AudioSource* s = sourceOn("Music", "train_mode", true);
    s->loop = true;
    engine.StepFrames(1);
    ASSERT_TRUE(s->isPlaying());
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // an inactive source plays nothing
    s->PlayOneShot("claim");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(out().recentOneShots().empty());
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // One play on awake and one on being switched on again; the Play() on the inactive object was
    // ignored and left no trace in the count.
    EXPECT_EQ(s->playCount(), 2);
    // Disabling the component alone stops the sound too, with its object still active.
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, FollowsFieldChanges) {
    AudioSource* s = sourceOn("Speaker", "factory_mode", true);
    engine.StepFrames(1);
    // These are plain fields, so the player learns of the change on the next step and not at the
    // assignment.
    s->volume = 0.3f;
    s->loop = true;
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(stateOf("Speaker").volume, 0.3f);
    EXPECT_TRUE(stateOf("Speaker").loop);
    // Another clip stops the one playing and waits for Play.
    s->clip = "shipyard_mode";
    engine.StepFrames(1);
    EXPECT_EQ(stateOf("Speaker").clip, "shipyard_mode");
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsComeFromTheObjectsPosition) {
    // The source has no clip of its own, which one-shots do not need since they name theirs.
    AudioSource* s = sourceOn("Board", "", false);
    s->transform().setPosition({1.0f, 2.0f, 3.0f});
    s->volume = 0.5f;
    engine.StepFrames(1);
    s->PlayOneShot("board_hit", 0.8f);
    ASSERT_EQ(out().recentOneShots().size(), 1u);
    const OneShotPlay& shot = out().recentOneShots().back();
    EXPECT_EQ(shot.clip, "board_hit");
    EXPECT_EQ(shot.position, glm::vec3(1.0f, 2.0f, 3.0f));
    // The source's volume scales the shot's: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(shot.volume, 0.4f);
    EXPECT_EQ(shot.source, "Board");

    // The free function takes no source or engine, yet its shot arrives in this engine's output,
    // at the position and volume given.
    playOneShotAt("crush", {4.0f, 0.0f, -1.0f}, 0.7f);
    EXPECT_EQ(out().recentOneShots().back().clip, "crush");
    EXPECT_EQ(out().recentOneShots().back().position, glm::vec3(4.0f, 0.0f, -1.0f));
}

TEST_F(AudioSourceTest, ReflectsItsFieldsAndOperations) {
    AudioSource* s = sourceOn("Wheel", "spinner", false);
    engine.StepFrames(1);
    const TypeInfo& type = s->typeInfo();
    EXPECT_EQ(type.name, "AudioSource");
    for (const char* f : {"clip", "volume", "loop", "playOnAwake"}) EXPECT_NE(type.field(f), nullptr) << f;
    type.field("clip")->set(s, "chain_up");
    // No frame is stepped after the clip was set by reflection, so Play itself has to pass the new
    // clip on; the check on "chain_up" below depends on that.
    type.method("Play")->invoke(s, Json::array());
    EXPECT_EQ(type.method("isPlaying")->invoke(s, Json::array()), true);
    EXPECT_EQ(stateOf("Wheel").clip, "chain_up");
    // Arguments go in as a JSON array in parameter order: clip, then volume.
    type.method("PlayOneShot")->invoke(s, Json::array({"star_collect", 0.5}));
    EXPECT_EQ(out().recentOneShots().back().clip, "star_collect");
}

TEST_F(AudioSourceTest, ClonesGetTheirOwnPlayer) {
    AudioSource* s = sourceOn("Can", "soft_tin", false);
    s->volume = 0.7f;
    // Cloned before the first step, so just the field values can be copied. Each source then gets
    // its own player, and playing the clone leaves the original silent.
    GameObject* copy = Instantiate(*s->gameObject());
    auto* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip, "soft_tin");
    EXPECT_FLOAT_EQ(c->volume, 0.7f);
    engine.StepFrames(1);
    c->Play();
    EXPECT_TRUE(c->isPlaying());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(out().players().size(), 2u);
}

TEST_F(AudioSourceTest, DestroyedSourcesLeaveTheOutput) {
    AudioSource* s = sourceOn("Can", "soft_tin", true);
    engine.StepFrames(1);
    ASSERT_EQ(out().players().size(), 1u);
    Destroy(s->gameObject());
    engine.StepFrames(1);
    // Reads just the output, because the source pointer must not be used once its object has been
    // destroyed.
    EXPECT_TRUE(out().players().empty());
}

TEST_F(AudioSourceTest, SoundsCommandShowsPlayersAndOneShots) {
    AudioSource* s = sourceOn("playSound", "cheer", false);
    engine.StepFrames(1);
    s->Play();
    playOneShotAt("heavy_tin", {0.0f, 1.0f, 2.0f});
    auto* driver = engine.module<AutomationDriver>();
    ASSERT_NE(driver, nullptr);
    const Json answer = driver->Handle({{"cmd", "sounds"}});
    // A missing "ok" counts as false, so an answer without it fails here and is printed, before
    // the lookups below rely on its contents.
    ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
    ASSERT_EQ(answer["players"].size(), 1u);
    // The player is listed under the name of the object that carries the source.
    EXPECT_EQ(answer["players"][0]["name"], "playSound");
    EXPECT_EQ(answer["players"][0]["clip"], "cheer");
    EXPECT_EQ(answer["players"][0]["playing"], true);
    EXPECT_EQ(answer["oneShots"][0]["clip"], "heavy_tin");
}

}  // namespace
}  // namespace engine
