#include "engine/audio/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

// SDL's dummy driver runs the real callback thread without any hardware.
std::shared_ptr<AudioOutput> openDummyDevice() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto out = openSdlAudioOutput();
    unsetenv("SDL_AUDIODRIVER");
    return out;
}

TEST(SdlAudioOutput, KeepsTheSameRecordWhilePlaying) {
    auto out = openDummyDevice();
    if (!out) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_STREQ(out->kind(), "sdl");
    const auto id = out->addPlayer("playMusic");
    out->advanceTo(0.0);
    out->setLoop(id, true);
    out->setClip(id, "main_menu");
    out->play(id);
    out->playOneShotAt("cheer", {0, 0, 0});
    out->setVolume(id, 0.5f);
    out->setPaused(true);
    out->setMuted(true);
    out->setPaused(false);
    out->advanceTo(30.0);
    const auto state = out->player(id).value();
    EXPECT_EQ(state.clip, "main_menu");
    EXPECT_EQ(state.playCount, 1);
    EXPECT_TRUE(state.playing);
    EXPECT_EQ(out->recentOneShots().size(), 1u);
    out->stop(id);
    out->removePlayer(id);
    // Closing while the callback thread and the clip preparation run must not hang or crash.
    out.reset();
}

TEST(SdlAudioOutput, ABadDriverFallsBackToTheRecorder) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto out = openAudioOutput(true);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out->kind(), "silent");
}

}  // namespace
}  // namespace engine
