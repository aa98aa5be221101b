/*
 * Checks a blob shadow's outline for one draw item at a time: the height of its foot and the world
 * x/z points it covers. Each table row pairs a shape and model matrix with points just inside and
 * just outside the expected edge. The test turns the row into a caster and reads the sign of the
 * footprint distance at each point, negative meaning covered.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/blob_shadow.h"

namespace engine {
namespace {

struct FootprintCase {
    const char* name;
    ShapeKind shape;
    glm::mat4 model;
    float bottom;
    std::vector<glm::vec2> inside;   // world x/z
    std::vector<glm::vec2> outside;
};

// GoogleTest finds this through argument lookup and prints the row's name instead of the struct's
// raw bytes.
void PrintTo(const FootprintCase& c, std::ostream* os) { *os << c.name; }

glm::mat4 at(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }
glm::mat4 yaw(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), {0, 1, 0}); }
glm::mat4 roll(float degrees) { return glm::rotate(glm::mat4(1.0f), glm::radians(degrees), {0, 0, 1}); }
glm::mat4 scaled(glm::vec3 s) { return glm::scale(glm::mat4(1.0f), s); }

const glm::vec2 kDiagonal = glm::normalize(glm::vec2(1.0f, 1.0f));
// A 45 degree yaw carries the x axis towards +x and -z, so the turned box is long this way and
// thin along kDiagonal.
const glm::vec2 kOtherDiagonal = glm::normalize(glm::vec2(1.0f, -1.0f));

class BlobFootprintTest : public ::testing::TestWithParam<FootprintCase> {};

TEST_P(BlobFootprintTest, CoversTheShapeSeenFromAboveAndKnowsItsFoot) {
    const FootprintCase& c = GetParam();
    DrawItem item;
    item.shape = c.shape;
    item.model = c.model;
    const BlobCaster caster = blobCasterFor(item);
    EXPECT_NEAR(caster.bottom, c.bottom, 1e-4f);
    for (const glm::vec2 p : c.inside) EXPECT_LT(footprintDistance(caster, p), 0.0f) << p.x << "," << p.y;
    for (const glm::vec2 p : c.outside) EXPECT_GT(footprintDistance(caster, p), 0.0f) << p.x << "," << p.y;
}

// LongBox sits at (1, 3, 5) with half sizes 1, 0.5 and 2, so its bottom is 3 - 0.5 = 2.5 and it
// covers x 0 to 2 and z 3 to 7. The probe (0.37, 0.37) lies about 0.52 from the centre, which
// tells a circle of radius 0.5 from a square.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BlobFootprintTest,
    ::testing::Values(
        FootprintCase{"LongBox", ShapeKind::Box, at({1, 3, 5}) * scaled({2, 1, 4}), 2.5f,
                      {{1, 5}, {1.9f, 5}, {1, 6.9f}, {1.9f, 6.9f}}, {{2.1f, 5}, {1, 7.1f}}},
        FootprintCase{"LongBoxTurnedAQuarter", ShapeKind::Box, at({1, 3, 5}) * yaw(90) * scaled({2, 1, 4}), 2.5f,
                      {{2.9f, 5}, {1, 5.9f}}, {{1, 6.1f}, {3.1f, 5}}},
        FootprintCase{"LongBoxTurnedAnEighth", ShapeKind::Box, yaw(45) * scaled({4, 1, 1}), -0.5f,
                      {kOtherDiagonal * 1.8f, kOtherDiagonal * -1.8f},
                      {kDiagonal * 0.6f, kDiagonal * -0.6f, kOtherDiagonal * 2.1f}},
        FootprintCase{"LyingCan", ShapeKind::Cylinder, at({0, 2, 0}) * roll(90) * scaled({1, 3, 1}), 1.5f,
                      {{1.4f, 0}, {-1.4f, 0.3f}}, {{0, 0.6f}, {1.6f, 0}}},
        FootprintCase{"StandingCan", ShapeKind::Cylinder, scaled({1, 3, 1}), -1.5f, {{0.45f, 0}, {0, -0.45f}},
                      {{0.37f, 0.37f}}},
        FootprintCase{"Ball", ShapeKind::Sphere, at({0, 2, 0}), 1.5f, {{0.45f, 0}, {0.3f, 0.3f}}, {{0.37f, 0.37f}}},
        FootprintCase{"TallCapsule", ShapeKind::Capsule, at({0, 1, 0}), 0.0f, {{0.45f, 0}}, {{0.37f, 0.37f}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
