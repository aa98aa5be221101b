/*
 * Checks how a Camera converts between world, viewport and screen, which camera counts as the main
 * one, and the screen positions that the driver reports. Each test builds cameras as components in
 * a fresh Engine, and its headless screen size gives the expected numbers. Screen points start at
 * the bottom left and carry the distance in front of the camera in z; viewport points are the same
 * with x and y scaled to the range 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/automation/driver.h"
#include "engine/camera/camera.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    // Portrait 1080 x 1920, like the headless screen.
    Engine engine;
    // The position is set before LookAt, because the direction depends on where the object stands.
    // The world owns the object, so the returned pointer is good only until the object is
    // destroyed.
    Camera* makeCamera(const std::string& name, const glm::vec3& at, const glm::vec3& lookAt) {
        GameObject* o = engine.world().CreateObject(name);
        o->transform().setPosition(at);
        o->transform().LookAt(lookAt);
        auto* c = o->AddComponent<Camera>();
        c->fieldOfView = 55.0f;
        c->nearClipPlane = 0.1f;
        c->farClipPlane = 100.0f;
        return c;
    }
};

void expectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    Camera* c = makeCamera("cam", {0, 1.6f, -1.5f}, {0, 1.2f, 5});
    // Takes the centre, two opposite corners and a point off the middle, each at another depth, so
    // an error in scale, offset or depth shows up in at least one of them.
    for (const glm::vec3 screen : {glm::vec3(540, 960, 6.5f), glm::vec3(0, 0, 1), glm::vec3(1080, 1920, 20),
                                   glm::vec3(100, 1700, 3)}) {
        const glm::vec3 world = c->ScreenToWorldPoint(screen);
        expectNear(c->WorldToScreenPoint(world), screen, 1e-2f);
        expectNear(c->WorldToViewportPoint(world), c->ScreenToViewportPoint(screen), 1e-5f);
    }
    // 0.5 * 1080 = 540 and 0.25 * 1920 = 480; the depth passes through unchanged.
    expectNear(c->ViewportToScreenPoint({0.5f, 0.25f, 2}), {540, 480, 2}, 1e-4f);
}

TEST_F(CameraTest, ScreenEdgesSpanTheFieldOfView) {
    Camera* c = makeCamera("cam", {0, 0, 0}, {0, 0, 1});
    const Ray centre = c->ScreenPointToRay(glm::vec2(540, 960));
    expectNear(centre.direction, {0, 0, 1}, 1e-6f);
    EXPECT_NEAR(centre.origin.z, 0.1f, 1e-6f) << "rays start on the near plane";
    const Ray top = c->ScreenPointToRay(glm::vec2(540, 1920));
    // The field of view is the full vertical angle, so the top edge lies 55 / 2 = 27.5 degrees
    // above the axis. Sideways the portrait screen spans less, about 16.3 degrees to each edge.
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 27.5f, 1e-3f);
    const Ray right = c->ScreenPointToRay(glm::vec2(1080, 960));
    EXPECT_GT(right.direction.x, 0.0f) << "+x is to the right of the screen";
    const Ray bottomLeft = c->ScreenPointToRay(glm::vec2(0, 0));
    EXPECT_LT(bottomLeft.direction.x, 0.0f);
    EXPECT_LT(bottomLeft.direction.y, 0.0f);
}

// What the renderer draws with the two matrices lands where WorldToViewportPoint says.
TEST_F(CameraTest, MatricesAgreeWithTheProjectionHelpers) {
    // The camera stands off centre and looks at a slant, so a swapped axis or a wrong sign cannot
    // hide behind symmetry.
    Camera* c = makeCamera("cam", {0.4f, 1.6f, -1.5f}, {0, 1.2f, 5});
    for (const glm::vec3 world : {glm::vec3(0, 1, 5), glm::vec3(-1, 0.2f, 3), glm::vec3(1.2f, 2.5f, 7)}) {
        const glm::vec4 clip = c->projectionMatrix() * c->viewMatrix() * glm::vec4(world, 1.0f);
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        const glm::vec3 viewport = c->WorldToViewportPoint(world);
        // Dividing by w gives coordinates from -1 to 1, which are halved and shifted to match the
        // viewport: 0.2 becomes 0.6.
        EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, 1e-4f);
        // The points lie between the near plane at 0.1 and the far plane at 100, so their depth
        // must stay strictly inside the clip range.
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
    // The sign of z is what tells callers that a point is behind; its x and y alone do not.
    EXPECT_LT(c->WorldToViewportPoint({0, 0, -10}).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, MainIsTheFirstActiveTaggedCameraElseTheFirstCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* plain = makeCamera("plain", {0, 0, 0}, {0, 0, 1});
    Camera* other = makeCamera("other", {0, 0, 0}, {0, 0, 1});
    // With no tagged camera, the one created first wins.
    EXPECT_EQ(Camera::main(), plain);
    Camera* tagged = makeCamera("tagged", {0, 0, 0}, {0, 0, 1});
    tagged->gameObject()->setTag(Camera::kMainCameraTag);
    EXPECT_EQ(Camera::main(), tagged);
    // Switching off the object here and the component below must both take a camera out of the
    // choice, and switching them on again must bring it back.
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), plain);
    plain->setEnabled(false);
    EXPECT_EQ(Camera::main(), other);
    tagged->gameObject()->SetActive(true);
    plain->setEnabled(true);
    EXPECT_EQ(Camera::main(), tagged);
    Destroy(tagged->gameObject());
    // Lets a frame pass so that the destruction has been carried out before the main camera is
    // looked up again.
    engine.StepFrames(1);
    EXPECT_EQ(Camera::main(), plain);
}

TEST_F(CameraTest, TheDriverReportsScreenPositions) {
    makeCamera("cam", {0, 0, 0}, {0, 0, 1});
    engine.world().CreateObject("ahead")->transform().setPosition({0, 0, 5});
    engine.world().CreateObject("behind")->transform().setPosition({0, 0, -5});
    auto* driver = engine.module<AutomationDriver>();
    // Passes the request as a Json value, which skips the parsing of a text line.
    const Json ahead = driver->Handle({{"cmd", "find"}, {"name", "ahead"}});
    ASSERT_TRUE(ahead["ok"].get<bool>());
    EXPECT_NEAR(ahead["objects"][0]["screen"][0].get<float>(), 540.0f, 1e-2f);
    EXPECT_NEAR(ahead["objects"][0]["screen"][1].get<float>(), 960.0f, 1e-2f);
    const Json behind = driver->Handle({{"cmd", "find"}, {"name", "behind"}});
    // A point straight behind would project onto the same centre pixel as the one ahead, so the
    // key is left out instead of giving a misleading position.
    EXPECT_FALSE(behind["objects"][0].contains("screen"));
}

}  // namespace
