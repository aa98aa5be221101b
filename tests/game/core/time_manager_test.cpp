/*
 * Holds and releases the space key and follows the engine's time scale down to a quarter and back
 * up to normal speed.
 */
#include <gtest/gtest.h>

#include "engine/input/input_module.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/core/time_manager.h"

namespace {

TEST(TimeManagerTest, SpaceSlowsTimeAndReleasingItRecoversOverTheSlowdownLength) {
    engine::Engine engine;
    auto* input = engine.module<engine::InputModule>();
    ASSERT_NE(input, nullptr);
    engine.world().CreateObject("slow")->AddComponent<TimeManager>();
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.0f);

    input->SetKey(engine::Key::Space, true);
    engine.StepFrames(2);
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0.25f);
    EXPECT_FLOAT_EQ(engine.clock().fixedDeltaTime(), 0.005f);

    input->SetKey(engine::Key::Space, false);
    engine.StepSeconds(0.5);  // 0.25 + 0.5 s at 1 / 2 s
    // The tolerance allows for recovery in whole frames.
    EXPECT_NEAR(engine.clock().timeScale(), 0.5f, 0.02f);
    // The missing 0.5 takes one second, so two seconds overshoot, and a scale of exactly 1 shows
    // that the recovery stops there.
    engine.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1.0f);
}

}  // namespace
