#pragma once
// The real match scene, built in-process the way the game builds it (the menu first, for the
// screens that live for the whole run), with a finger that drags and lets go of the ball.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/camera/camera.h"
#include "engine/input/input_module.h"
#include "engine/object/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/command_line.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/ui_manager.h"
#include "game/core/scene_names.h"
#include "game/match/multiplayer_ball.h"
#include "game/match/multiplayer_collider.h"
#include "game/match/multiplayer_manager.h"
#include "game/match/multiplayer_ui_manager.h"
#include "game/play/game_manager.h"
#include "game/play/swipe/gesture_object.h"
#include "game/scenes/game_setup.h"

class MatchSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetRun();
        RegisterGame(engine, engine::CommandLine{});
        engine.prefs().SetString(MyConstants::kTutorialDoneKey, MyConstants::kYes);
        engine.scenes().LoadSceneNow(scenes::kMainIndex);
    }
    void TearDown() override { resetRun(); }
    static void resetRun() {
        MyConstants::ResetToInitialValues();
        GameManager::ResetStatics();
        GestureObject::created = false;
    }

    // As the menu's MATCH button does: the menu steps aside, then the match scene loads.
    MultiplayerManager& loadMatch() {
        UI_Manager::Hide(panels::kMainMenu);
        UI_Manager::Hide(panels::kBottomBarPanel);
        engine.scenes().LoadSceneNow(scenes::kMultiplayerIndex);
        engine.StepFrames(2);
        return *MultiplayerManager::instance;
    }
    MultiplayerBall& ball() { return *MultiplayerBall::instance; }
    MultiplayerCollider& zone() { return *engine.world().FindObjectOfType<MultiplayerCollider>(); }

    glm::vec3 screenOf(const glm::vec3& world) const { return engine::Camera::main()->WorldToScreenPoint(world); }
    // Press on the ball in hand, move to `to` (screen pixels) in `moves` frames, wait `hold`
    // seconds, let go.
    void flick(glm::vec2 to, double hold = 0.0, int moves = 3) {
        auto* input = engine::InputModule::of(engine);
        const glm::vec3 from = screenOf(ball().transform().position());
        input->QueuePointer(engine::PointerKind::Down, from.x, from.y);
        engine.StepFrames(1);
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            input->QueuePointer(engine::PointerKind::Move, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            engine.StepFrames(1);
        }
        if (hold > 0) engine.StepSeconds(hold);
        input->QueuePointer(engine::PointerKind::Up, to.x, to.y);
        engine.StepFrames(1);
    }
    // A flick at the middle of the can set.
    void flickAtTheCans(double hold = 0.0) {
        const glm::vec3 aim = screenOf({0.0f, -2.6f, 5.2f});
        flick({aim.x, aim.y}, hold);
    }
    // Steps until the condition holds or `limit` seconds have passed.
    template <class F>
    bool stepUntil(F&& done, double limit) {
        for (double t = 0; t < limit; t += 0.05) {
            if (done()) return true;
            engine.StepSeconds(0.05);
        }
        return done();
    }

    engine::Engine engine;
};
