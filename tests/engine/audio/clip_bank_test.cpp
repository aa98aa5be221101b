/*
 * Holds the shared clip bank to name lists kept in the test itself. Parameterised suites run once
 * per name: one checks level and metadata for effects and music alike, the others how an effect
 * ends and how a theme loops. Plain tests then cover the list of names, exact lookup, sharing,
 * repeatable synthesis and the difference between clips. The tests read from ClipBank::shared();
 * the repeatability test also builds a second bank to compare with it.
 */
#include "engine/audio/clip_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

// The names the game plays, written out here on purpose: a clip renamed or dropped in the
// bank must fail here, not go silent in a level.
const std::vector<std::string> kEffects{
    "add_s", "bomb_blast", "bowling", "button_sound", "can_spawn", "card_board", "chain_down",
    "chain_up", "change_turn", "cheer", "claim", "coin_spawn", "finger_swipe", "soft_tin",
    "hard_tin", "heavy_tin", "launch", "level_complete", "level_failed", "level_sound", "oh_no",
    "parachute", "target", "setting", "shoot", "spinner", "star_collect", "through_ball",
    "wall_break", "Wistle"};
// The order counts here, because musicNames() is compared with this vector as a whole.
const std::vector<std::string> kMusic{"main_menu", "factory_mode", "shipyard_mode", "train_mode"};

// Covers the half-open range [from, to) and sums in double, so a theme of many seconds loses no
// precision. Samples 0.3 and -0.4 give sqrt(0.25 / 2), about 0.354. An empty range gives 0 instead
// of a division by zero.
double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

double rms(const std::vector<float>& s) { return rms(s, 0, s.size()); }

// A NaN never wins in std::max with p as the first argument, so it would go unseen here; the
// isfinite check on each sample is what catches it.
float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

// Rounds down to whole samples: at a rate of 44100, 0.002 s would be 88.
std::size_t samplesIn(double seconds) { return static_cast<std::size_t>(seconds * ClipBank::kSampleRate); }

// googletest appends this to the test's name and accepts only letters, digits and underscores, so
// a clip name with a space or hyphen could not be used as it is.
std::string byName(const testing::TestParamInfo<std::string>& info) { return info.param; }

class EveryClip : public testing::TestWithParam<std::string> {};

TEST_P(EveryClip, IsAudibleAndWithinFullScale) {
    const auto clip = ClipBank::shared().clip(GetParam());
    ASSERT_NE(clip, nullptr) << GetParam() << " is not in the bank";
    EXPECT_EQ(clip->name, GetParam());
    EXPECT_EQ(clip->sampleRate, ClipBank::kSampleRate);
    ASSERT_FALSE(clip->samples.empty());
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        const float x = clip->samples[i];
        ASSERT_TRUE(std::isfinite(x) && x >= -1.0f && x <= 1.0f) << "sample " << i << " is " << x;
    }
    // The two limits work together: a lone spike of 0.5 in 10000 silent samples passes the peak
    // check, but its rms is only 0.005.
    EXPECT_GT(peak(clip->samples), 0.3f);
    EXPECT_GT(rms(clip->samples), 0.02);
    // The silent recorder times clips by this length without making them.
    const auto info = ClipBank::shared().info(GetParam());
    ASSERT_TRUE(info.has_value());
    EXPECT_DOUBLE_EQ(info->length, clip->length());
    EXPECT_EQ(info->loops, clip->loops);
}

INSTANTIATE_TEST_SUITE_P(Effects, EveryClip, testing::ValuesIn(kEffects), byName);
INSTANTIATE_TEST_SUITE_P(Music, EveryClip, testing::ValuesIn(kMusic), byName);

class EveryEffect : public testing::TestWithParam<std::string> {};

TEST_P(EveryEffect, IsShortAndEndsWithoutAClick) {
    const auto clip = ClipBank::shared().clip(GetParam());
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->loops);
    EXPECT_GE(clip->length(), 0.05);
    EXPECT_LE(clip->length(), 5.0);
    const auto& s = clip->samples;
    // The last 2 ms may still ripple below 0.02, while the very last sample must be under 0.001,
    // so that the step down to silence is too small to click.
    const std::vector<float> lastMs(s.end() - static_cast<std::ptrdiff_t>(samplesIn(0.002)), s.end());
    EXPECT_LT(peak(lastMs), 0.02f);
    EXPECT_LT(std::fabs(s.front()), 0.02f);
    EXPECT_LT(std::fabs(s.back()), 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Effects, EveryEffect, testing::ValuesIn(kEffects), byName);

class EveryTheme : public testing::TestWithParam<std::string> {};

TEST_P(EveryTheme, LoopsWithoutASeamOrDeadAir) {
    const auto clip = ClipBank::shared().clip(GetParam());
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->loops);
    EXPECT_GE(clip->length(), 8.0);
    EXPECT_LE(clip->length(), 16.0);
    const auto& s = clip->samples;
    // Played round, the last sample runs into the first like any two neighbours.
    EXPECT_LT(std::fabs(s.back() - s.front()), 0.2f);
    // Both ends are measured against the theme's own level, so a quiet theme is not punished: with
    // a whole rms of 0.1, each outer half second must exceed 0.03.
    const double whole = rms(s);
    const std::size_t half = samplesIn(0.5);
    EXPECT_GT(rms(s, 0, half), 0.3 * whole) << "the theme starts late";
    EXPECT_GT(rms(s, s.size() - half, s.size()), 0.3 * whole) << "the theme stops before the loop";
}

INSTANTIATE_TEST_SUITE_P(Music, EveryTheme, testing::ValuesIn(kMusic), byName);

TEST(ClipBank, ListsEveryNameOnce) {
    const auto& names = ClipBank::names();
    // The set drops duplicates, so equal sizes mean that no name is listed twice.
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
    for (const auto& n : kEffects) EXPECT_TRUE(unique.count(n)) << n;
    for (const auto& n : kMusic) EXPECT_TRUE(unique.count(n)) << n;
    EXPECT_EQ(ClipBank::musicNames(), kMusic);
    for (const auto& n : names) EXPECT_TRUE(ClipBank::shared().has(n)) << n;
}

TEST(ClipBank, NamesAreExact) {
    const ClipBank& bank = ClipBank::shared();
    for (const char* name : {"wistle", "Cheer", "cheer ", "", "main-menu"}) {
        EXPECT_FALSE(bank.has(name)) << '"' << name << '"';
        EXPECT_EQ(bank.clip(name), nullptr);
        EXPECT_FALSE(bank.info(name).has_value());
    }
}

TEST(ClipBank, MakesEachClipOnceAndShares) {
    const ClipBank& bank = ClipBank::shared();
    EXPECT_EQ(bank.clip("coin_spawn").get(), bank.clip("coin_spawn").get());
    // The second name is built at run time, so the lookup has to compare text and not the address
    // of a literal. Both returned pointers live until the comparison is done.
    EXPECT_EQ(bank.clip("coin_spawn").get(), bank.clip(std::string("coin_") + "spawn").get());
}

TEST(ClipBank, SynthesisIsTheSameEveryRun) {
    // A bank of its own has to synthesise the samples again; they are compared bit for bit in
    // effect, so any noise must start from a fixed state.
    ClipBank fresh;
    for (const char* name : {"cheer", "wall_break", "train_mode"}) {
        EXPECT_EQ(fresh.clip(name)->samples, ClipBank::shared().clip(name)->samples) << name;
    }
}

// Normalised correlation over the shorter clip, at the best of a few small offsets.
double likeness(const std::vector<float>& a, const std::vector<float>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    double best = 0.0;
    // Tries nine offsets, 0 to 64 samples, because two equal sounds that start slightly apart
    // would correlate poorly at offset 0 alone.
    for (std::size_t shift = 0; shift <= 64; shift += 8) {
        double ab = 0.0, aa = 0.0, bb = 0.0;
        for (std::size_t i = shift; i < n; ++i) {
            ab += static_cast<double>(a[i]) * b[i - shift];
            aa += static_cast<double>(a[i]) * a[i];
            bb += static_cast<double>(b[i - shift]) * b[i - shift];
        }
        // Dividing by both energies takes the volume out: for a = 2b the sums are 2E, 4E and E,
        // which gives 1. The absolute value makes an inverted copy count as alike, and a silent
        // stretch is skipped to avoid dividing by zero.
        if (aa > 0.0 && bb > 0.0) best = std::max(best, std::fabs(ab) / std::sqrt(aa * bb));
    }
    return best;
}

TEST(ClipBank, EveryClipSoundsDifferent) {
    const auto& names = ClipBank::names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto a = ClipBank::shared().clip(names[i]);
        // Starting at i + 1 compares each pair once and no clip with itself; 34 names make 561
        // pairs.
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            const auto b = ClipBank::shared().clip(names[j]);
            EXPECT_LT(likeness(a->samples, b->samples), 0.9) << names[i] << " and " << names[j];
        }
    }
}

}  // namespace
}  // namespace engine
