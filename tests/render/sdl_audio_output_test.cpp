#include "engine/render/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// Chooses SDL's audio driver for one test and puts back whatever was chosen before.
class DriverChoice {
public:
    explicit DriverChoice(const char* driver) {
        if (const char* old = std::getenv(kVariable)) previous_ = old;
        setenv(kVariable, driver, 1);
    }
    ~DriverChoice() {
        if (previous_) setenv(kVariable, previous_->c_str(), 1);
        else unsetenv(kVariable);
    }
    DriverChoice(const DriverChoice&) = delete;
    DriverChoice& operator=(const DriverChoice&) = delete;

private:
    static constexpr const char* kVariable = "SDL_AUDIODRIVER";
    std::optional<std::string> previous_;
};

// SDL's dummy driver runs the real callback thread without any hardware.
std::shared_ptr<AudioOutput> openDummyDevice() {
    DriverChoice dummy("dummy");
    return openSdlAudioOutput();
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
    std::shared_ptr<AudioOutput> out;
    {
        DriverChoice missing("no-such-driver");
        out = openAudioOutput(openSdlAudioOutput);
    }
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out->kind(), "silent");
}

}  // namespace
}  // namespace engine
