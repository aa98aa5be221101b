#include "engine/render/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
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

// Opened in the background, the device is asked for at once and plays are taken before it is up.
struct OpenerCase {
    const char* name;
    std::shared_ptr<AudioOutput> (*open)(const ClipBank&);
};
void PrintTo(const OpenerCase& c, std::ostream* os) { *os << c.name; }

class SdlAudioOpenerTest : public ::testing::TestWithParam<OpenerCase> {};

TEST_P(SdlAudioOpenerTest, KeepsTheRecordFromTheFirstPlayOn) {
    DriverChoice dummy("dummy");  // until the device is open: kind() waits for it
    auto out = GetParam().open(ClipBank::shared());
    if (!out) GTEST_SKIP() << "SDL has no dummy audio driver here";
    const auto id = out->addPlayer("playMusic");
    out->advanceTo(0.0);
    out->setLoop(id, true);
    out->setClip(id, "main_menu");
    out->play(id);
    out->setPaused(true);
    out->setPaused(false);
    out->playOneShotAt("cheer", {0, 0, 0});
    if (std::string(out->kind()) != "sdl") GTEST_SKIP() << "SDL has no dummy audio driver here";
    out->advanceTo(5.0);
    const auto state = out->player(id).value();
    EXPECT_EQ(state.playCount, 1);
    EXPECT_TRUE(state.playing);
    EXPECT_EQ(out->recentOneShots().size(), 1u);
    out->stop(id);
    EXPECT_FALSE(out->isPlaying(id));
}

TEST_P(SdlAudioOpenerTest, ABadDriverLeavesItSilentWithTheSameRecord) {
    DriverChoice missing("no-such-driver");
    const auto out = openAudioOutput(GetParam().open);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(out->kind(), "silent");
    const auto id = out->addPlayer("playMusic");
    out->setClip(id, "main_menu");
    out->play(id);
    EXPECT_TRUE(out->isPlaying(id));
}

// Closed while its device is still opening: waits for it, neither hangs nor crashes.
TEST(SdlAudioOutput, GoesAwayWhileItsDeviceIsOpening) {
    DriverChoice dummy("dummy");
    for (int round = 0; round < 3; ++round) {
        auto out = openSdlAudioOutputInBackground();
        out->playOneShotAt("cheer", {0, 0, 0});
        out.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Openers, SdlAudioOpenerTest,
                         ::testing::Values(OpenerCase{"AtOnce", &openSdlAudioOutput},
                                           OpenerCase{"InTheBackground", &openSdlAudioOutputInBackground}),
                         [](const auto& info) { return std::string(info.param.name); });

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
