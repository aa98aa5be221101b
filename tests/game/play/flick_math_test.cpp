/*
 * Checks the arithmetic that turns a flick into a throw, with plain numbers and no scene. The
 * flick's duration picks a band, the band sets the push and the turn of the aim, and a separate
 * test decides whether the flick throws at all. The tables keep to the limits, where a changed
 * comparison would show first.
 */
#include "game/play/flick_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace game::play;

namespace {

struct BandCase {
    float seconds;
    FlickBand band;
};

TEST(FlickBand, BoundariesBelongToTheSlowerBand) {
    // At exactly 0.5 and 2.0 seconds the slower band must win. NaN compares false with everything,
    // and a duration that cannot be compared has to end up as Slow.
    const BandCase cases[] = {
        {0.0f, FlickBand::Fast},    {0.49f, FlickBand::Fast},   {0.5f, FlickBand::Medium},
        {1.99f, FlickBand::Medium}, {2.0f, FlickBand::Slow},    {7.0f, FlickBand::Slow},
        {std::numeric_limits<float>::quiet_NaN(), FlickBand::Slow},
    };
    for (const auto& c : cases) EXPECT_EQ(bandFor(c.seconds), c.band) << c.seconds << " s";
}

TEST(FlickForce, EachBandPushesByItsOwnFactors) {
    const float W = 1080, H = 1920;
    const glm::vec2 flick{108.0f, 384.0f};  // a tenth of the width across, a fifth of the height up
    // The sideways and upward pushes grow with the percentage of the screen covered: 108 of 1080
    // is 10 and 384 of 1920 is 20, so Fast gives 10 * 9.8 = 98 and 20 * 21 = 420. The forward push
    // depends on the band alone.
    struct Case {
        FlickBand band;
        glm::vec3 force;
    } cases[] = {
        {FlickBand::Fast, {10 * 9.8f, 20 * 21.0f, 1600}},
        {FlickBand::Medium, {10 * 6.8f, 20 * 20.0f, 995}},
        {FlickBand::Slow, {10 * 6.8f, 20 * 18.0f, 496}},
    };
    for (const auto& c : cases) {
        const glm::vec3 f = flickForce(c.band, flick, W, H);
        EXPECT_NEAR(f.x, c.force.x, 1e-3) << bandName(c.band);
        EXPECT_NEAR(f.y, c.force.y, 1e-3) << bandName(c.band);
        EXPECT_FLOAT_EQ(f.z, c.force.z) << bandName(c.band);
    }
}

TEST(FlickThrows, NeedsUpwardTravelOfAboutNinePercent) {
    const float H = 1920;
    // 0.06 / 0.66 of the height is the smallest flick that throws.
    const float threshold = 0.06f / 0.66f * H;
    // The threshold is about 174.5 of 1920 pixels; one pixel either way is enough to change the
    // answer.
    EXPECT_TRUE(flickThrows({0, threshold + 1}, percentageOfHeight(threshold + 1, H)));
    EXPECT_FALSE(flickThrows({0, threshold - 1}, percentageOfHeight(threshold - 1, H)));
    // A downward flick never throws, whatever the measured travel says.
    EXPECT_FALSE(flickThrows({0, -500}, 0.5f));
}

TEST(AimYaw, TurnsOnlyBeyondTheDeadZone) {
    // An offset of 0.1 still belongs to the dead zone. Beyond it the two sides do not mirror each
    // other: Fast gives 12 and -8, ten either side of 2, while Medium and Slow give 15 and -5, ten
    // either side of 5.
    struct Case {
        float x;
        FlickBand band;
        float yaw;
    } cases[] = {
        {0.1f, FlickBand::Fast, 0},      {0.11f, FlickBand::Fast, 12},  {0.11f, FlickBand::Medium, 15},
        {0.11f, FlickBand::Slow, 15},    {-0.1f, FlickBand::Slow, 0},   {-0.2f, FlickBand::Fast, -8},
        {-0.2f, FlickBand::Medium, -5},  {0.0f, FlickBand::Medium, 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(aimYawDegrees(c.x, c.band), c.yaw) << c.x << " " << bandName(c.band);
}

}  // namespace
