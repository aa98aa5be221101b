/*
 * Checks how a level's weather name and sideways wind choose rain or leaves and the angles they
 * fall at, with still air and unknown names as the edge cases.
 */
#include "game/play/weather.h"

#include <gtest/gtest.h>

using namespace game::play;

namespace {

TEST(Weather, LeansWithTheWindAndStaysAwayWithoutIt) {
    struct Case {
        const char* name;
        float windX;
        // Two separate answers for leaves: in still air "Leaf" has them off, yet turnsLeaves
        // remains true.
        bool rain, leaves, turnsLeaves;
        glm::vec3 euler;
    } cases[] = {
        {"Leaf", 2.0f, false, true, true, {150, -35, -60}},
        {"Leaf", -0.5f, false, true, true, {150, 32, 43}},
        {"Leaf", 0.0f, false, false, true, {0, 0, 0}},
        {"Rain", 1.0f, true, false, false, {40, 24, 40}},
        {"Rain", -1.0f, true, false, false, {154, 35, 50}},
        {"Rain", 0.0f, false, false, false, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto w = chooseWeather(c.name, c.windX);
        ASSERT_TRUE(w) << c.name;
        EXPECT_EQ(w->rainOn, c.rain) << c.name << " " << c.windX;
        EXPECT_EQ(w->leavesOn, c.leaves) << c.name << " " << c.windX;
        EXPECT_EQ(w->turnsLeaves, c.turnsLeaves) << c.name << " " << c.windX;
        // Compared exactly, without a tolerance, so the angles must be these very numbers.
        EXPECT_EQ(w->eulerDegrees, c.euler) << c.name << " " << c.windX;
    }
    EXPECT_FALSE(chooseWeather("rain", 1.0f));  // names compare exactly
    EXPECT_FALSE(chooseWeather("Snow", 1.0f));
}

}  // namespace
