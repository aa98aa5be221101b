/*
 * Checks that pressing the play button ends in a request for an interstitial, judged by the log
 * lines the press leaves behind. The fixture puts the button into a fresh engine, and each test
 * decides whether a tiered manager exists before it presses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/ads/three_tier_manager.h"
#include "game/core/button_sound.h"

namespace {

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The play button reaches the tiered ad manager by name, from below its folder.
class ButtonSoundTest : public ::testing::Test {
protected:
    void SetUp() override { button = engine.world().CreateObject("Play")->AddComponent<ButtonSound>(); }

    std::vector<engine::LogLine> linesOf(void (ButtonSound::*press)()) {
        // The count is taken before the press, so lines logged during setup stay out of the
        // result.
        const std::size_t from = engine::Log::count();
        (button->*press)();
        return engine::Log::since(from);
    }

    engine::Engine engine;
    ButtonSound* button = nullptr;
};

TEST_F(ButtonSoundTest, ThePlayButtonAsksTheTieredManagerForAnInterstitial) {
    engine.world().CreateObject("Ads")->AddComponent<ThreeTierManager>();
    const auto lines = linesOf(&ButtonSound::playButtonPressed);
    ASSERT_FALSE(lines.empty());
    // The manager itself may say the ad is not ready; nothing may say the call went nowhere.
    for (const auto& line : lines) {
        // rfind with position 0 matches at the start of the line alone, so this skips lines that
        // begin with "mediation:", whatever their level.
        if (line.text.rfind("mediation:", 0) == 0) continue;
        EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;
    }
    EXPECT_NE(lower(lines.back().text).find("interstitial"), std::string::npos) << lines.back().text;
}

TEST_F(ButtonSoundTest, WithoutATieredManagerThePlayButtonOnlyWarns) {
    const auto lines = linesOf(&ButtonSound::playButtonPressed);
    // Exactly one line is allowed, so the press must neither stay silent nor log anything beside
    // the warning.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front().level, engine::LogLevel::Warning);
}

}  // namespace
