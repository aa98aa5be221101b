/*
 * Drives the silent audio output with a clock moved by hand, so that clip ends, loops and pauses
 * can be checked without waiting. Most tests use a fixture with two players: they load a clip,
 * play it, advance the time and read the recorded state back. The later ones go through
 * AudioPlayer, a movable handle that owns one player inside an output but does not keep the output
 * itself alive.
 */
#include "engine/audio/audio_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/audio/audio_player.h"
#include "engine/audio/silent_audio_output.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// Lengths come from the clip bank, so the tests state times relative to a clip and hold whatever
// its length. Use it just for clips the bank knows, as the lookup's result is dereferenced
// directly.
double lengthOf(const char* clip) { return ClipBank::shared().info(clip)->length; }

class Recorder : public testing::Test {
protected:
    // Must be declared before the two ids, since members are initialised in order and both are
    // obtained from it.
    std::shared_ptr<AudioOutput> out = makeSilentAudioOutput();
    AudioOutput::PlayerId effects = out->addPlayer("playSound");
    AudioOutput::PlayerId music = out->addPlayer("playMusic");

    // The first advanceTo() sets the origin of the output's own time. After at(1.0) the output has
    // been told 101 but time() reads 1.0.
    void SetUp() override { out->advanceTo(100.0); }
    void at(double seconds) { out->advanceTo(100.0 + seconds); }
    void play(AudioOutput::PlayerId id, const char* clip) {
        out->setClip(id, clip);
        out->play(id);
    }
};

TEST_F(Recorder, CountsPlaysAndKeepsTheLastClipAndVolume) {
    play(effects, "soft_tin");
    out->play(effects);
    out->setVolume(effects, 0.4f);
    play(effects, "cheer");
    play(music, "main_menu");

    const auto e = out->player(effects).value();
    EXPECT_EQ(e.name, "playSound");
    EXPECT_EQ(e.clip, "cheer");
    // Two plays of "soft_tin" and one of "cheer": the count belongs to the player and carries on
    // across a change of clip, as does the volume.
    EXPECT_EQ(e.playCount, 3);
    EXPECT_FLOAT_EQ(e.volume, 0.4f);
    EXPECT_TRUE(e.playing);
    const auto m = out->player(music).value();
    EXPECT_EQ(m.clip, "main_menu");
    EXPECT_EQ(m.playCount, 1);
    EXPECT_FLOAT_EQ(m.volume, 1.0f);
}

TEST_F(Recorder, PlaysForTheClipsLengthUnlessLooping) {
    const struct {
        const char* clip;
        bool loop;
        double after;  // seconds, as a share of the clip's length when below 10
        bool playing;
    } cases[] = {
        {"button_sound", false, 0.5, true},
        {"button_sound", false, 1.01, false},
        {"cheer", false, 0.99, true},
        {"cheer", false, 1.0, false},
        {"main_menu", false, 1.01, false},
        {"main_menu", true, 7.3, true},
    };
    for (const auto& c : cases) {
        auto rec = makeSilentAudioOutput();
        const auto id = rec->addPlayer("p");
        rec->advanceTo(3.0);
        rec->setLoop(id, c.loop);
        rec->setClip(id, c.clip);
        rec->play(id);
        // The factor multiplies the clip's length in each row, so 7.3 means well into the eighth
        // pass of the loop. A factor of exactly 1.0 already counts as over.
        rec->advanceTo(3.0 + c.after * lengthOf(c.clip));
        EXPECT_EQ(rec->isPlaying(id), c.playing) << c.clip << " loop " << c.loop << " after " << c.after;
        EXPECT_EQ(rec->player(id)->playing, c.playing);
    }
}

TEST_F(Recorder, StopAndLoadingAClipEndThePlay) {
    play(music, "main_menu");
    out->setLoop(music, true);
    at(1.0);
    out->stop(music);
    EXPECT_FALSE(out->isPlaying(music));
    out->play(music);
    EXPECT_TRUE(out->isPlaying(music));
    // A player handed another clip holds it silently until told to play.
    out->setClip(music, "train_mode");
    EXPECT_FALSE(out->isPlaying(music));
    EXPECT_EQ(out->player(music)->clip, "train_mode");
    // The plays before and after stop() are counted; loading a clip adds none.
    EXPECT_EQ(out->player(music)->playCount, 2);
    out->stop(effects);  // stopping an idle player changes nothing
    EXPECT_EQ(out->player(effects)->playCount, 0);
}

TEST_F(Recorder, PlayingAgainStartsTheClipOver) {
    play(effects, "cheer");
    at(lengthOf("cheer") * 0.9);
    out->play(effects);
    // The second play began at 0.9 of the length, so it is just 0.6 of the way through. Had the
    // first play carried on, it would have ended at 1.0.
    at(lengthOf("cheer") * 1.5);
    EXPECT_TRUE(out->isPlaying(effects));
}

TEST_F(Recorder, PauseHoldsTimeStillMuteDoesNot) {
    play(effects, "cheer");
    const double length = lengthOf("cheer");
    at(0.5);
    out->setPaused(true);
    at(100.0);
    EXPECT_TRUE(out->isPlaying(effects));
    out->setPaused(false);
    // Half a second had played before the pause and none during it, so the clip ends 0.5 s short
    // of its length after resuming at 100. The two checks lie 0.1 s to either side of that point.
    at(100.0 + length - 0.6);
    EXPECT_TRUE(out->isPlaying(effects));
    at(100.0 + length - 0.4);
    EXPECT_FALSE(out->isPlaying(effects));

    // Muting leaves the bookkeeping alone: the play is counted, reads as playing and runs out on
    // time.
    out->setMuted(true);
    play(effects, "button_sound");
    EXPECT_TRUE(out->isPlaying(effects));
    EXPECT_EQ(out->player(effects)->playCount, 2);
    at(200.0);
    EXPECT_FALSE(out->isPlaying(effects));
}

TEST_F(Recorder, TimeNeverRunsBackwards) {
    play(effects, "cheer");
    at(1.0);
    out->advanceTo(0.0);
    // NaN compares false with everything, so a plain check for an earlier time would let it
    // through and spoil the clock. The step to 1.5 shows that time still moves on afterwards.
    out->advanceTo(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(out->time(), 1.0);
    at(1.5);
    EXPECT_DOUBLE_EQ(out->time(), 1.5);
}

TEST_F(Recorder, EndingALoopLetsTheCurrentPassFinish) {
    const double length = lengthOf("factory_mode");
    out->setLoop(music, true);
    play(music, "factory_mode");
    at(length * 2.25);
    // At 2.25 lengths the third pass is under way, so switching the loop off moves the end to 3
    // lengths; 2.95 and 3.05 bracket it.
    out->setLoop(music, false);
    at(length * 2.95);
    EXPECT_TRUE(out->isPlaying(music));
    at(length * 3.05);
    EXPECT_FALSE(out->isPlaying(music));
    // Looping again once it has run out does not bring it back.
    out->setLoop(music, true);
    EXPECT_FALSE(out->isPlaying(music));
}

TEST_F(Recorder, VolumeStaysBetweenZeroAndOne) {
    const struct {
        float given;
        float kept;
    } cases[] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f},
                 // Not a number: reported, and the volume it had is kept.
                 {std::numeric_limits<float>::quiet_NaN(), 1.0f}, {0.6f, 0.6f},
                 {std::numeric_limits<float>::infinity(), 0.6f}};
    // The rows run in order on one player, and some depend on the row before: NaN keeps the 1.0
    // that 3.0 was clamped to, and infinity keeps 0.6 where clamping would have given 1.0.
    for (const auto& c : cases) {
        out->setVolume(effects, c.given);
        EXPECT_FLOAT_EQ(out->player(effects)->volume, c.kept) << c.given;
    }
}

TEST_F(Recorder, AnUnknownClipPlaysNothingAndIsReportedOnce) {
    // The log is shared by the whole process, so the test measures how far it grows from here and
    // not its total.
    const std::size_t before = Log::count();
    for (int i = 0; i < 3; ++i) play(effects, "no_such_sound");
    out->playOneShotAt("no_such_sound", {0, 0, 0});
    const auto e = out->player(effects).value();
    EXPECT_EQ(e.clip, "no_such_sound");
    EXPECT_EQ(e.playCount, 0);
    EXPECT_FALSE(e.playing);
    EXPECT_TRUE(out->recentOneShots().empty());
    const auto lines = Log::since(before);
    // Three plays and a one-shot of the same unknown name give a single warning. The player still
    // shows the name it was given, though nothing was counted as played.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("'no_such_sound'"), std::string::npos);
    // No clip at all is simply nothing to play.
    play(music, "");
    EXPECT_EQ(out->player(music)->playCount, 0);
    EXPECT_EQ(Log::count(), before + 1);
}

TEST_F(Recorder, RecordsOneShotsWithTheirPlace) {
    at(2.0);
    out->playOneShotAt("heavy_tin", {1.0f, 2.0f, -3.0f}, 0.5f);
    // The volume of 7.0 is kept as 1.0, the same limit that players have. The source is optional
    // and stays empty when left out, as in the call above.
    out->playOneShotAt("crush", {0.0f, 0.5f, 4.0f}, 7.0f, "Crate");
    ASSERT_EQ(out->recentOneShots().size(), 2u);
    const OneShotPlay& first = out->recentOneShots().front();
    EXPECT_EQ(first.clip, "heavy_tin");
    EXPECT_EQ(first.position, glm::vec3(1.0f, 2.0f, -3.0f));
    EXPECT_FLOAT_EQ(first.volume, 0.5f);
    EXPECT_DOUBLE_EQ(first.time, 2.0);
    EXPECT_EQ(first.source, "");
    EXPECT_EQ(out->recentOneShots().back().source, "Crate");
    EXPECT_FLOAT_EQ(out->recentOneShots().back().volume, 1.0f);
    // One-shots leave the players alone.
    EXPECT_EQ(out->player(effects)->playCount, 0);
}

TEST_F(Recorder, KeepsOnlyTheNewestOneShots) {
    // Five more than the list holds, so the shots at x = 0 to 4 are dropped and the oldest kept is
    // at 5. oneShotCount() still includes the dropped ones.
    const int total = static_cast<int>(AudioOutput::kRecentOneShots) + 5;
    for (int i = 0; i < total; ++i) out->playOneShotAt("coin_spawn", {static_cast<float>(i), 0, 0});
    EXPECT_EQ(out->recentOneShots().size(), AudioOutput::kRecentOneShots);
    EXPECT_EQ(out->recentOneShots().front().position.x, 5.0f);
    EXPECT_EQ(out->recentOneShots().back().position.x, static_cast<float>(total - 1));
    EXPECT_EQ(out->oneShotCount(), total);
}

TEST_F(Recorder, ListsPlayersInTheOrderAddedUntilRemoved) {
    const auto extra = out->addPlayer("RedCan");
    out->removePlayer(effects);
    const auto list = out->players();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "playMusic");
    EXPECT_EQ(list[1].name, "RedCan");
    // The id of a removed player stays unknown; it does not pass to the players that remain.
    EXPECT_FALSE(out->player(effects).has_value());
    // Calls on a removed player are ignored.
    play(effects, "cheer");
    EXPECT_FALSE(out->isPlaying(effects));
    out->removePlayer(extra);
    EXPECT_EQ(out->players().size(), 1u);
}

TEST(AudioPlayer, OwnsItsPlayerAndCarriesSettingsGivenBeforeAttaching) {
    auto out = makeSilentAudioOutput();
    AudioPlayer player;
    player.setClip("launch");
    player.setVolume(0.3f);
    player.setLoop(true);
    // Dropped, not saved up: after attaching, the first play that counts is the next explicit one,
    // while clip, volume and loop are carried over.
    player.play();  // nowhere to play yet
    EXPECT_FALSE(player.isPlaying());

    player.attach(out, "Launcher");
    ASSERT_EQ(out->players().size(), 1u);
    const auto state = out->players()[0];
    EXPECT_EQ(state.name, "Launcher");
    EXPECT_EQ(state.clip, "launch");
    EXPECT_FLOAT_EQ(state.volume, 0.3f);
    EXPECT_TRUE(state.loop);
    player.play();
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.playCount(), 1);

    // The move hands over the player itself without restarting it, and leaves the old handle
    // detached.
    AudioPlayer moved = std::move(player);
    EXPECT_TRUE(moved.isPlaying());
    EXPECT_FALSE(player.attached());
    player.play();  // the moved-from handle no longer reaches the output
    EXPECT_EQ(moved.playCount(), 1);
    {
        // Destroying the handle that owns the player takes the player out of the output.
        AudioPlayer gone = std::move(moved);
    }
    EXPECT_TRUE(out->players().empty());
}

TEST(AudioPlayer, OneShotsTakeThePlayersVolumeAndName) {
    auto out = makeSilentAudioOutput();
    AudioPlayer player(out, "Board");
    player.setVolume(0.5f);
    player.playOneShot("board_hit", {2.0f, 0.0f, 1.0f}, 0.5f);
    ASSERT_EQ(out->recentOneShots().size(), 1u);
    // The handle's volume and the shot's own multiply: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(out->recentOneShots()[0].volume, 0.25f);
    EXPECT_EQ(out->recentOneShots()[0].source, "Board");
    EXPECT_EQ(out->recentOneShots()[0].position, glm::vec3(2.0f, 0.0f, 1.0f));
}

TEST(AudioPlayer, OutlivingItsOutputIsHarmless) {
    auto out = makeSilentAudioOutput();
    AudioPlayer player(out, "p");
    player.setClip("cheer");
    player.play();
    // This was the last owner, so the output is destroyed while the handle still exists. Later
    // calls must do nothing, and volume() then answers from the handle's own stored setting.
    out.reset();
    EXPECT_FALSE(player.attached());
    player.play();
    player.setVolume(0.5f);
    player.stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.playCount(), 0);
    EXPECT_FLOAT_EQ(player.volume(), 0.5f);
}

TEST(AudioOutputChoice, HeadlessGetsTheRecorder) {
    // Even with a null argument the caller gets a working output and not a null pointer.
    auto out = openAudioOutput(nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out->kind(), "silent");
}

}  // namespace
}  // namespace engine
