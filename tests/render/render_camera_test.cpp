/*
 * Checks the camera's maths without any GL: world points are projected to normalized device
 * coordinates, and rays are sent back through pixels to see that both directions agree. The first
 * two tests run for several views; the last moves points along z past the clip planes.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/render/render_scene.h"

namespace engine {
namespace {

struct CameraCase {
    const char* name;
    glm::vec3 eye;
    glm::vec3 target;
};

void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

// Dividing by w turns clip coordinates into the -1..1 range of the visible volume. A point level
// with the eye has w = 0 and must not be passed in.
glm::vec3 toNdc(const RenderCamera& camera, glm::vec3 world, float aspect) {
    const glm::vec4 clip = camera.projectionMatrix(aspect) * camera.viewMatrix() * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

class RenderCameraTest : public ::testing::TestWithParam<CameraCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() already works
    // in a member initializer.
    RenderCamera camera = RenderCamera::lookingAt(GetParam().eye, GetParam().target);
    static constexpr float kAspect = 540.0f / 960.0f;
};

TEST_P(RenderCameraTest, TheTargetLandsInTheMiddleAndTheAxesKeepTheirSides) {
    const glm::vec3 forward = glm::normalize(GetParam().target - GetParam().eye);
    EXPECT_NEAR(glm::dot(camera.forward(), forward), 1.0f, 1e-4f);

    const glm::vec3 centre = toNdc(camera, GetParam().target, kAspect);
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    EXPECT_GT(centre.z, -1.0f);
    EXPECT_LT(centre.z, 1.0f);

    // Left-handed: with y up and z forward, x is to the right on screen.
    const glm::vec3 right = camera.rotation * glm::vec3(1, 0, 0);
    // Taken from the camera's own rotation, so the checks hold from any side: in FromTheSide the
    // view runs along -x and right is world +z.
    const glm::vec3 up = camera.rotation * glm::vec3(0, 1, 0);
    EXPECT_GT(toNdc(camera, GetParam().target + right * 0.5f, kAspect).x, 0.02f);
    EXPECT_GT(toNdc(camera, GetParam().target + up * 0.5f, kAspect).y, 0.02f);
    EXPECT_GT(up.y, 0.0f) << "the camera stays upright";
}

TEST_P(RenderCameraTest, RaysThroughPixelsPassThroughWhatThosePixelsShow) {
    const glm::vec2 screen{540.0f, 960.0f};
    const Ray middle = camera.rayThrough(screen * 0.5f, screen);
    EXPECT_NEAR(glm::dot(middle.direction, camera.forward()), 1.0f, 1e-4f);

    // Off the centre both sideways and up or down, so a swapped or mirrored axis would show.
    const glm::vec3 world = GetParam().target + glm::vec3(0.7f, -0.4f, 0.3f);
    const glm::vec3 ndc = toNdc(camera, world, kAspect);
    // Maps -1..1 to 0..1 and then to pixels: an x of 0.5 becomes 0.75 * 540 = 405.
    const glm::vec2 pixel = (glm::vec2(ndc) * 0.5f + 0.5f) * screen;  // (0, 0) at the bottom left
    const Ray ray = camera.rayThrough(pixel, screen);
    EXPECT_EQ(ray.origin, camera.position);
    const glm::vec3 toWorld = world - ray.origin;
    const float along = glm::dot(toWorld, ray.direction);
    // Taking away the part along the ray leaves the point's distance from it, which holds only for
    // a direction of unit length.
    EXPECT_LT(glm::length(toWorld - ray.direction * along), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Views, RenderCameraTest,
                         ::testing::Values(CameraCase{"AlongZ", {0, 0, -5}, {0, 0, 0}},
                                           CameraCase{"DownOntoTheTable", {0, 2.5f, -5}, {0, 1.5f, 2}},
                                           CameraCase{"FromTheSide", {6, 1, 1}, {0, 1, 1}},
                                           CameraCase{"FromBehind", {1, 3, 9}, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderCameraDepthTest, OnlyWhatIsBetweenTheClipPlanesIsVisible) {
    RenderCamera camera;
    camera.position = {0, 0, 0};
    camera.nearPlane = 0.5f;
    camera.farPlane = 50.0f;
    const auto depth = [&](float z) { return toNdc(camera, {0, 0, z}, 1.0f).z; };
    // Depth leaves -1..1 just outside the planes: 0.4 lies before the near plane at 0.5, 51 beyond
    // the far plane at 50.
    EXPECT_LT(depth(0.4f), -1.0f);
    EXPECT_GT(depth(1.0f), -1.0f);
    EXPECT_LT(depth(1.0f), depth(10.0f)) << "nearer is smaller depth";
    EXPECT_LT(depth(49.0f), 1.0f);
    EXPECT_GT(depth(51.0f), 1.0f);
}

}  // namespace
}  // namespace engine
