/*
 * Gives each test its own engine and puts the game's static state back, since statics outlive a
 * single test in the same process. SetUp resets first, then registers one hidden panel for each
 * name in panels::kAll and writes the default prefs; TearDown resets again while the engine member
 * still exists.
 */
#pragma once
// A panel registry with the panels the progress screens show and hide, and a clean run.
#include <gtest/gtest.h>

#include <string>

#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/ui_manager.h"
#include "game/core/coin_ledger.h"
#include "game/ui_anim/royal_collecting_controller.h"
#include "game/menu/startobject.h"
#include "game/play/game_manager.h"

class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetRun();
        registry = engine.world().CreateObject("Canvas")->AddComponent<UI_Manager>();
        for (const char* name : panels::kAll) {
            engine::GameObject* panel = engine.world().CreateObject(name, registry->gameObject());
            // Panels start hidden, so a test can attach and wire a component before it shows the
            // panel.
            panel->SetActive(false);
            registry->popupInfos.push_back(PopupInfo{name, panel});
        }
        MyConstants::WriteLevelProgressDefaults();
        MyConstants::WriteStartDefaults();
    }
    void TearDown() override { resetRun(); }
    // A class with static state that these tests change needs its reset here, or its values leak
    // into the next test.
    static void resetRun() {
        MyConstants::ResetToInitialValues();
        GameManager::ResetStatics();
        CoinLedger::ResetStatics();
        RoyalCollectingController::ResetStatics();
        Startobject::ResetStatics();
    }
    engine::GameObject* panel(const char* name) { return UI_Manager::Find(name); }
    engine::GameObject* child(engine::GameObject* parent, const std::string& name) {
        return engine.world().CreateObject(name, parent);
    }
    engine::Prefs& prefs() { return engine.prefs(); }
    int coins() { return prefs().GetInt(MyConstants::totalCoinsPref); }

    engine::Engine engine;
    UI_Manager* registry = nullptr;
};
