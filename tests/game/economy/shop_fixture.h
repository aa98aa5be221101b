#pragma once
// A fresh run for the ball screens and the store: statics back to their start, an engine with
// an in-memory preference store, and small helpers to make widgets in code.
#include <gtest/gtest.h>

#include <string>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/ui/text.h"
#include "game/ads/ad_constants.h"
#include "game/core/my_constants.h"
#include "game/core/coin_ledger.h"
#include "game/economy/item_selection_manager.h"
#include "game/economy/privacy_dialoge_manager.h"
#include "game/economy/purchaser.h"
#include "game/ui_anim/royal_collecting_controller.h"
#include "game/economy/store_sheet_overlay.h"

class ShopFixture : public ::testing::Test {
protected:
    static void resetRun() {
        MyConstants::ResetToInitialValues();
        AdConstants::ResetToInitialValues();
        CoinLedger::ResetStatics();
        RoyalCollectingController::ResetStatics();
        Purchaser::ResetStatics();
        StoreSheetOverlay::ResetStatics();
        PrivacyDialogeManager::ResetStatics();
        ItemSelectionManager::instance.reset();
    }
    void SetUp() override { resetRun(); }
    void TearDown() override { resetRun(); }

    engine::Prefs& prefs() { return engine.prefs(); }
    int balance() { return CoinLedger::Balance(); }
    engine::GameObject* object(const std::string& name, engine::GameObject* parent = nullptr) {
        return engine.world().CreateObject(name, parent);
    }
    engine::ui::Text* label(const std::string& name) { return object(name)->AddComponent<engine::ui::Text>(); }
    // An object with `n` children, all hidden.
    engine::GameObject* withChildren(const std::string& name, int n) {
        engine::GameObject* o = object(name);
        for (int i = 0; i < n; ++i) object(name + "/" + std::to_string(i), o)->SetActive(false);
        return o;
    }

    engine::Engine engine;
};
