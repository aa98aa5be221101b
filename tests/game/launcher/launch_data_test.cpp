/*
 * Checks the launch formulas by their physics rather than against stored results. Valid arcs are
 * flown again with a separate constant-gravity formula and must come down on the target, while
 * inputs that allow no arc must give an empty result. The lob height and the quick throw's impulse
 * are plain arithmetic, so they are compared with sums worked out by hand.
 */
#include "game/launcher/launch_data.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace game::launcher;

namespace {

constexpr float kG = -9.81f;

// Integrates the flight the velocity describes and returns where it is after `time`.
glm::vec3 ballistic(const glm::vec3& start, const glm::vec3& velocity, float time) {
    return start + velocity * time + glm::vec3(0, 0.5f * kG * time * time, 0);
}

TEST(LaunchData, ArcLandsOnTheTargetAfterItsFlightTime) {
    const glm::vec3 start{0.2f, 1.05f, 0.0f};
    const glm::vec3 targets[] = {{0.0f, 1.15f, 5.3f}, {-1.2f, 1.75f, 5.6f}, {1.0f, 0.5f, 4.0f}};
    for (const auto& target : targets) {
        const float h = 1.5f;
        auto data = CalculateLaunchData(start, target, h, kG);
        ASSERT_TRUE(data);
        const glm::vec3 landed = ballistic(start, data->initialVelocity, data->timeToTarget);
        EXPECT_NEAR(landed.x, target.x, 1e-3);
        EXPECT_NEAR(landed.y, target.y, 1e-3);
        EXPECT_NEAR(landed.z, target.z, 1e-3);
        // The apex is h above the start.
        const float vy = data->initialVelocity.y;
        // At the top vy * vy equals 2 * 9.81 * h: for h = 1.5, vy is about 5.42 and 29.43 / 19.62
        // gives 1.5 back.
        EXPECT_NEAR(vy * vy / (-2 * kG), h, 1e-4);
    }
}

TEST(LaunchData, NoArcWithoutARealSolution) {
    const glm::vec3 start{0, 1, 0};
    struct Case {
        const char* why;
        glm::vec3 target;
        float height;
        float gravity;
    } cases[] = {
        {"apex at the start", {0, 1, 5}, 0.0f, kG},
        {"apex below the start", {0, 1, 5}, -0.5f, kG},
        {"target above the apex", {0, 3, 5}, 1.5f, kG},
        {"no gravity", {0, 1, 5}, 1.0f, 0.0f},
        {"gravity upward", {0, 1, 5}, 1.0f, 9.81f},
        {"not a number", {0, 1, 5}, std::nanf(""), kG},
    };
    // Heights count from the start: from y = 1 a height of 1.5 tops out at 2.5, below the target
    // at 3.
    for (const auto& c : cases) EXPECT_FALSE(CalculateLaunchData(start, c.target, c.height, c.gravity)) << c.why;
    // The target exactly at the apex is still reachable (it arrives there at the top).
    EXPECT_TRUE(CalculateLaunchData(start, {0, 2.5f, 5}, 1.5f, kG));
}

TEST(LobHeight, HoldTimeRaisesTheApex) {
    const float lifted = 1.15f + kLobLevelLift - 2.0f;
    EXPECT_FLOAT_EQ(lobHeight(0.5f, 1.15f), 0.5f + lifted);
    EXPECT_FLOAT_EQ(lobHeight(1.0f, 1.15f) - lobHeight(0.5f, 1.15f), 0.5f);
}

TEST(QuickThrow, ImpulsePointsFromBallToMarker) {
    // The offset (0.5, 0.5, 5) is doubled without being normalised, so a farther marker gets a
    // stronger impulse.
    const glm::vec3 impulse = quickThrowImpulse({0, 1, 0}, {0.5f, 1.5f, 5}, 2.0f);
    EXPECT_FLOAT_EQ(impulse.x, 1.0f);
    EXPECT_FLOAT_EQ(impulse.y, 1.0f);
    EXPECT_FLOAT_EQ(impulse.z, 10.0f);
}

}  // namespace
