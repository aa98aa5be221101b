/*
 * Checks the aiming maths as a round trip: a flick is worked out for a target, turned into a
 * velocity and flown to the target's depth, where the ball must meet the target.
 */
#include "game/play/throw_aim.h"

#include <gtest/gtest.h>

using namespace game::play;

namespace {

TEST(ThrowAim, AimedFlickPassesThroughTheTarget) {
    const float W = 1080, H = 1920;
    const glm::vec3 start{0, 1.05f, 0};
    struct Case {
        const char* what;
        BallFlight flight;
        glm::vec3 target;
        FlickBand band;
    } cases[] = {
        {"still air", {2.0f, 0.0f, {0, 0, 0}}, {0.3f, 1.2f, 5.3f}, FlickBand::Fast},
        {"wind and drag", {2.0f, 0.2f, {-0.4f, 0, 0}}, {-0.6f, 1.6f, 5.6f}, FlickBand::Fast},
        {"slow lob", {2.0f, 0.0f, {0.3f, 0, 0}}, {0.0f, 1.1f, 5.0f}, FlickBand::Slow},
    };
    for (const auto& c : cases) {
        auto flick = aimFlick(c.band, start, c.target, W, H, c.flight);
        ASSERT_TRUE(flick) << c.what;
        const glm::vec3 v = flickVelocity(c.band, *flick, W, H, c.flight);
        auto at = positionAtDepth(c.flight, start, v, c.target.z);
        // An empty result means the ball never got that deep, so it must be ruled out before the
        // position is read.
        ASSERT_TRUE(at) << c.what;
        EXPECT_NEAR(at->x, c.target.x, 0.01f) << c.what;
        EXPECT_NEAR(at->y, c.target.y, 0.01f) << c.what;
        EXPECT_GT(flick->y, 0.0f) << c.what;
    }
}

TEST(ThrowAim, BallThatStopsShortNeverReachesTheDepth) {
    // With a drag of 40, a forward speed of 5 dies out before depth 5, so both functions must
    // return nothing.
    BallFlight heavyDrag{2.0f, 40.0f, {0, 0, 0}};
    EXPECT_FALSE(positionAtDepth(heavyDrag, {0, 1, 0}, {0, 3, 5}, 5.0f));
    EXPECT_FALSE(aimFlick(FlickBand::Slow, {0, 1, 0}, {0, 1, 5}, 1080, 1920, heavyDrag));
}

}  // namespace
