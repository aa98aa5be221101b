/*
 * Runs three camera components, each in a small world of its own, and compares the camera with
 * positions worked out by hand after a known number of frames. No level scene is needed, and the
 * tests share no state.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/launcher/action_camera.h"
#include "game/launcher/camera_follow.h"
#include "game/play/camera_shake.h"

namespace {

TEST(CameraFollow, ClosesThirtyPercentOfTheDistanceEachFrameAtAnyRate) {
    // The rates differ almost fivefold but must give the same positions, because the follow step
    // is a share per frame and is not scaled by time.
    for (int fps : {30, 60, 144}) {
        engine::EngineOptions options;
        options.headlessFps = fps;
        engine::Engine engine(options);
        auto* target = engine.world().CreateObject("ball");
        target->transform().setPosition({0, 0, 10});
        auto* cam = engine.world().CreateObject("cam");
        auto* follow = cam->AddComponent<CameraFollow>();
        follow->Target = target;
        follow->SmoothTime = 0.9f;  // Start puts it back to 0.3
        engine.StepFrames(1);
        EXPECT_FLOAT_EQ(follow->SmoothTime, 0.3f);
        // 0.3 of the 10 units is 3. The second frame covers 0.3 of the remaining 7, which brings
        // the camera to 5.1.
        EXPECT_NEAR(cam->transform().position().z, 3.0f, 1e-5) << fps;
        engine.StepFrames(1);
        EXPECT_NEAR(cam->transform().position().z, 3.0f + 0.3f * 7.0f, 1e-5) << fps;
        // It looks at the target.
        const glm::vec3 toTarget = glm::normalize(target->transform().position() - cam->transform().position());
        EXPECT_NEAR(glm::dot(cam->transform().forward(), toTarget), 1.0f, 1e-5);
    }
}

TEST(ActionCamera, KeepsItsStartingOffset) {
    engine::Engine engine;
    auto* target = engine.world().CreateObject("ball");
    target->transform().setPosition({1, 1, 1});
    auto* cam = engine.world().CreateObject("cam");
    cam->transform().setPosition({1, 3, -2});
    cam->AddComponent<ActionCamera>()->target = target;
    // The camera needs this frame to take its offset before the target moves. The offset is (0, 2,
    // -3), so a target at (4, 0, 9) puts the camera at (4, 2, 6).
    engine.StepFrames(1);
    target->transform().setPosition({4, 0, 9});
    engine.StepFrames(1);
    EXPECT_EQ(cam->transform().position(), glm::vec3(4, 2, 6));
}

TEST(CameraShake, ShakesWithinItsAmountThenComesBackToRest) {
    engine::Engine engine;
    auto* cam = engine.world().CreateObject("cam");
    // A rest position away from the origin shows whether the shake returns to it and not to zero.
    cam->transform().setLocalPosition({0, 1.6f, -1.5f});
    auto* shake = cam->AddComponent<CameraShake>();
    shake->shake = 0.3f;
    bool moved = false;
    for (int i = 0; i < 12; ++i) {
        engine.StepFrames(1);
        const float d = glm::length(cam->transform().localPosition() - glm::vec3(0, 1.6f, -1.5f));
        EXPECT_LE(d, shake->shakeAmount + 1e-5);
        // One frame may draw an offset close to zero, so movement in any of the twelve is enough.
        moved = moved || d > 1e-4;
    }
    EXPECT_TRUE(moved);
    // Together with the twelve frames this outlasts the 0.3 set above.
    engine.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(shake->shake, 0.0f);
    EXPECT_EQ(cam->transform().localPosition(), glm::vec3(0, 1.6f, -1.5f));
}

}  // namespace
