/*
 * Start publishes the controller through the static _instance, so other code can reach the panels
 * without searching the scene; until Start has run, and again after a run state reset, the
 * reference is empty.
 */
#pragma once
// Holds the level scene's three end and pause panels for the screens that switch them.
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"

class GamePlayUIController : public engine::Component {
    TT_COMPONENT(GamePlayUIController)
public:
    static engine::Ref<GamePlayUIController> _instance;

    engine::Ref<engine::GameObject> levelComplete;
    engine::Ref<engine::GameObject> levelFailed;
    engine::Ref<engine::GameObject> pausedPanel;

    // If a second controller starts later, it replaces the first one here.
    void Start() override { _instance = this; }

    static void reflect(engine::Reflector<GamePlayUIController>& r) {
        r.field("levelComplete", &GamePlayUIController::levelComplete)
            .field("levelFailed", &GamePlayUIController::levelFailed)
            .field("pausedPanel", &GamePlayUIController::pausedPanel);
    }
};
