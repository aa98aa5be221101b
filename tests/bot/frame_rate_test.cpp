// The bot times its gestures in game seconds: at any frame rate a flick means the same throw, so
// it wins the first factory levels whether the game runs at 30, 60 or 120 frames a second.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "bot/autoplay.h"
#include "bot/finger.h"
#include "engine/input/swipe_gesture.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/command_line.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/play/flick_math.h"
#include "game/scenes/game_setup.h"

namespace {

struct FrameRateCase {
    int fps;
};

class BotFrameRateTest : public ::testing::TestWithParam<FrameRateCase> {};

engine::EngineOptions atFrameRate(int fps) {
    engine::EngineOptions options;
    options.headlessFps = fps;
    return options;
}

// The numbers of the levels won, from the bot's lines.
std::set<int> levelsWon(const std::string& report) {
    std::set<int> won;
    const std::regex line(R"(level Factory (\d+): won .*)");
    std::istringstream in(report);
    for (std::string text; std::getline(in, text);)
        if (std::smatch m; std::regex_match(text, m, line)) won.insert(std::stoi(m[1]));
    return won;
}

TEST_P(BotFrameRateTest, WinsTheFirstFactoryLevelsByClicksAndFlicksAlone) {
    constexpr int kFirstLevels = 4;
    constexpr int kPlays = kFirstLevels + 2;  // room for a loss or two, each retried
    engine::Engine engine(atFrameRate(GetParam().fps));
    RegisterGame(engine, engine::CommandLine{});
    engine.prefs().SetString(MyConstants::kTutorialDoneKey, MyConstants::kYes);

    std::ostringstream out;
    EXPECT_EQ(bot::RunAutoplay(engine, kPlays, MyConstants::kFactory, out), 0) << out.str();
    EXPECT_EQ(out.str().find("error"), std::string::npos) << out.str();
    const std::set<int> won = levelsWon(out.str());
    for (int level = 1; level <= kFirstLevels; ++level) EXPECT_TRUE(won.count(level)) << "level " << level << "\n" << out.str();
}

// The throw's band is told by how long the finger was down: the same at every frame rate.
TEST_P(BotFrameRateTest, AFlickMeansTheSameBandAtEveryFrameRate) {
    using game::play::FlickBand;
    engine::Engine engine(atFrameRate(GetParam().fps));
    auto* gesture = engine.world().CreateObject(engine::SwipeGesture::kHostName)->AddComponent<engine::SwipeGesture>();
    float held = -1.0f;
    gesture->onSwipe.Subscribe(&held, [&held](const engine::Swipe& swipe) { held = swipe.duration; });
    engine.StepFrames(1);
    bot::Finger finger(engine);
    const struct {
        double holdSeconds;
        FlickBand band;
    } flicks[] = {{2.0 / 60.0, FlickBand::Fast}, {45.0 / 60.0, FlickBand::Medium}, {130.0 / 60.0, FlickBand::Slow}};
    for (const auto& flick : flicks) {
        held = -1.0f;
        finger.flick({540.0f, 300.0f}, {0.0f, 500.0f}, flick.holdSeconds);
        EXPECT_EQ(game::play::bandFor(held), flick.band) << "held " << held << " s for " << flick.holdSeconds;
        // The press itself takes a frame, and the hold ends on a frame.
        EXPECT_NEAR(held, flick.holdSeconds, 2.0 / GetParam().fps + 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, BotFrameRateTest,
                         ::testing::Values(FrameRateCase{30}, FrameRateCase{60}, FrameRateCase{120}),
                         [](const auto& info) { return std::to_string(info.param.fps) + "fps"; });

}  // namespace
