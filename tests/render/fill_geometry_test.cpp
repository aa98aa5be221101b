/*
 * Checks the polygon that shows a partly filled UI image, for straight and radial fills. Each row
 * names a fill and lists points that must be shown or hidden, given as shares of the rect. The
 * test maps those points into an off-origin rect, treats the polygon as a triangle fan and asks
 * whether some triangle covers each point.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/fill_geometry.h"

namespace engine {
namespace {

// A wide rect away from the origin, so a mix-up of width and height or of offsets shows.
constexpr UiRect kRect{10.0f, 20.0f, 100.0f, 50.0f};

// Maps a share of the rect to its coordinates. A 0.3 fill from the left ends at 10 + 0.3 * 100 =
// 40, so the probes at 0.28 and 0.32 become x 38 and 42, on either side of that edge.
glm::vec2 inRect(glm::vec2 relative) { return {kRect.x + relative.x * kRect.width, kRect.y + relative.y * kRect.height}; }

float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// The point is inside when it is not on opposite sides of two edges. This works for both windings,
// and a point on an edge counts as inside because zero is neither sign.
bool inTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const float d1 = cross(b - a, p - a);
    const float d2 = cross(c - b, p - b);
    const float d3 = cross(a - c, p - c);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

bool covers(const FillPolygon& fan, glm::vec2 p) {
    // Every triangle shares point 0, so five points give three triangles. With fewer than three
    // points the loop never runs and nothing is covered, which is what an empty fill needs.
    for (int i = 1; i + 1 < fan.count; ++i) {
        if (inTriangle(p, fan.points[0], fan.points[i], fan.points[i + 1])) return true;
    }
    return false;
}

struct FillCase {
    const char* name;
    FillMethod method;
    float amount;
    FillOrigin origin;
    bool clockwise;
    std::vector<glm::vec2> shown;   // relative to the rect, 0..1, y up
    std::vector<glm::vec2> hidden;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillGeometryTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillGeometryTest, ShowsTheFilledShareFromItsOrigin) {
    const FillCase& c = GetParam();
    const FillPolygon fan = fillPolygon(kRect, c.method, c.amount, c.origin, c.clockwise);
    for (const glm::vec2 p : c.shown) EXPECT_TRUE(covers(fan, inRect(p))) << "shown " << p.x << "," << p.y;
    for (const glm::vec2 p : c.hidden) EXPECT_FALSE(covers(fan, inRect(p))) << "hidden " << p.x << "," << p.y;
    // The outline itself must stay within the rect, which the probe points alone would not show.
    for (int i = 0; i < fan.count; ++i) EXPECT_TRUE(kRect.contains(fan.points[i]));
}

using M = FillMethod;
using O = FillOrigin;

// Unfilled passes an amount of 0.2 with no fill method and still expects the whole rect.
// AlmostFullFromRight leaves a gap of 1% of a turn, 3.6 degrees, just above the right-hand
// direction. Its hidden probe lies 49 right and 0.25 up from the centre, about 0.3 degrees, so it
// falls in that gap.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillGeometryTest,
    ::testing::Values(
        FillCase{"Unfilled", M::None, 0.2f, O::Left, true, {{0.02f, 0.02f}, {0.98f, 0.98f}}, {}},
        FillCase{"Full", M::Radial, 1.0f, O::Top, true, {{0.02f, 0.98f}, {0.98f, 0.02f}}, {}},
        FillCase{"Empty", M::Horizontal, 0.0f, O::Left, true, {}, {{0.01f, 0.5f}, {0.5f, 0.5f}}},
        FillCase{"FromLeft", M::Horizontal, 0.3f, O::Left, true, {{0.02f, 0.5f}, {0.28f, 0.95f}}, {{0.32f, 0.5f}}},
        FillCase{"FromRight", M::Horizontal, 0.3f, O::Right, true, {{0.98f, 0.5f}, {0.72f, 0.05f}}, {{0.68f, 0.5f}}},
        FillCase{"FromBottom", M::Vertical, 0.3f, O::Bottom, true, {{0.5f, 0.02f}, {0.95f, 0.28f}}, {{0.5f, 0.32f}}},
        FillCase{"FromTop", M::Vertical, 0.3f, O::Top, true, {{0.5f, 0.98f}, {0.05f, 0.72f}}, {{0.5f, 0.68f}}},
        FillCase{"QuarterClockwiseFromTop", M::Radial, 0.25f, O::Top, true, {{0.75f, 0.9f}, {0.9f, 0.6f}},
                 {{0.25f, 0.75f}, {0.75f, 0.25f}}},
        FillCase{"QuarterAnticlockwiseFromTop", M::Radial, 0.25f, O::Top, false, {{0.25f, 0.9f}, {0.1f, 0.6f}},
                 {{0.75f, 0.75f}, {0.25f, 0.25f}}},
        FillCase{"HalfClockwiseFromBottom", M::Radial, 0.5f, O::Bottom, true, {{0.1f, 0.1f}, {0.1f, 0.9f}},
                 {{0.9f, 0.1f}, {0.9f, 0.9f}}},
        FillCase{"ThreeQuartersClockwiseFromTop", M::Radial, 0.75f, O::Top, true,
                 {{0.9f, 0.9f}, {0.9f, 0.1f}, {0.1f, 0.1f}}, {{0.1f, 0.9f}}},
        FillCase{"AlmostFullFromRight", M::Radial, 0.99f, O::Right, true,
                 {{0.02f, 0.02f}, {0.98f, 0.98f}, {0.02f, 0.98f}, {0.98f, 0.02f}}, {{0.99f, 0.505f}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
