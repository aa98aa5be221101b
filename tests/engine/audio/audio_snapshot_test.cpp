/*
 * Compares the JSON picture of an audio output with a complete expected document, so an extra,
 * missing or renamed key fails as well as a wrong value. The output is filled by hand with a
 * finished clip, a running loop and a one-shot.
 */
#include "engine/audio/audio_snapshot.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/audio/silent_audio_output.h"

namespace engine {
namespace {

TEST(SoundsSnapshot, ListsEveryPlayerAndTheRecentOneShots) {
    SilentAudioOutput out;
    // Sets the time origin, so the later advance to 12 appears as 2.0 in the snapshot.
    out.advanceTo(10.0);
    const auto effects = out.addPlayer("playSound");
    const auto music = out.addPlayer("playMusic");
    out.setClip(effects, "oh_no");
    out.play(effects);
    out.play(effects);
    out.setVolume(music, 0.0f);
    out.setLoop(music, true);
    out.setClip(music, "main_menu");
    out.play(music);
    out.advanceTo(12.0);  // "oh_no" is over by now, the loop is not
    out.playOneShotAt("crush", {1.5f, 0.0f, -2.0f}, 0.5f, "Crate");
    out.setMuted(true);

    // Brace lists made up of string-keyed pairs become objects and others arrays, so the extra
    // level around the player rows matters. Fractions such as 0.5 and 1.5 are exact in float and
    // double alike, which lets whole documents be compared for equality.
    const nlohmann::json expected = {
        {"output", "silent"},
        {"time", 2.0},
        {"paused", false},
        {"muted", true},
        {"players",
         {{{"name", "playSound"}, {"clip", "oh_no"}, {"volume", 1.0}, {"loop", false}, {"playCount", 2}, {"playing", false}},
          {{"name", "playMusic"}, {"clip", "main_menu"}, {"volume", 0.0}, {"loop", true}, {"playCount", 1}, {"playing", true}}}},
        {"oneShots",
         {{{"clip", "crush"}, {"position", {1.5, 0.0, -2.0}}, {"volume", 0.5}, {"time", 2.0}, {"source", "Crate"}}}},
        {"oneShotCount", 1}};
    EXPECT_EQ(soundsSnapshot(out), expected) << soundsSnapshot(out).dump(2);
}

TEST(SoundsSnapshot, EmptyOutputGivesEmptyLists) {
    SilentAudioOutput out;
    const auto snap = soundsSnapshot(out);
    // is_array() is needed beside empty(), since a null JSON value also counts as empty.
    EXPECT_TRUE(snap["players"].is_array() && snap["players"].empty());
    EXPECT_TRUE(snap["oneShots"].is_array() && snap["oneShots"].empty());
}

}  // namespace
}  // namespace engine
