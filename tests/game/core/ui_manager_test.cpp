/*
 * Tests the registry of named panels: lookups by name, showing and hiding, and the static calls
 * that go through the instance in use. The fixture fills one registry with four hidden panels, two
 * of them under the same name, so that a panel's active flag tells which entry a call reached. A
 * registry takes over as the instance as soon as it is created, and the last test carries one
 * through an asynchronous scene load.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/core/ui_manager.h"

namespace {

class UiManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry = engine.world().CreateObject("Canvas")->AddComponent<UI_Manager>();
        // Two entries share a name: the first is the one that counts.
        for (const char* name : {"main_menu", "hud_bar", "hud_bar", "Loading"}) {
            engine::GameObject* panel = engine.world().CreateObject(name, registry->gameObject());
            // Panels start hidden, so an active one must have been shown by the call under test.
            panel->SetActive(false);
            registry->popupInfos.push_back(PopupInfo{name, panel});
        }
    }
    // Goes by position and not by name, the only way to tell the two "hud_bar" entries apart: they
    // are 1 and 2.
    engine::GameObject* entry(std::size_t i) { return registry->popupInfos[i].popupGameObject.get(); }

    engine::Engine engine;
    UI_Manager* registry = nullptr;
};

TEST_F(UiManagerTest, ShowAndHideActOnTheFirstEntryWithTheExactName) {
    registry->ShowPanel("hud_bar");
    EXPECT_TRUE(entry(1)->activeSelf());
    EXPECT_FALSE(entry(2)->activeSelf()) << "a duplicate name is never reached";
    // Opened by hand so that the hide has something to miss: had it acted on both entries, this
    // one would close as well.
    entry(2)->SetActive(true);
    registry->HidePanel("hud_bar");
    EXPECT_FALSE(entry(1)->activeSelf());
    EXPECT_TRUE(entry(2)->activeSelf());
    EXPECT_EQ(registry->GetPopupStatus("hud_bar"), entry(1));
}

TEST_F(UiManagerTest, NamesAreComparedExactlyAndUnknownOnesDoNothing) {
    for (const char* name : {"loading", "HUD_BAR", "main_menu ", "", "nothing"}) {
        // The button handler uses the same exact match, so a wrong case, a trailing space or an
        // empty name leaves the panels as they are.
        registry->ShowPanelOnButtonClick(name);
        EXPECT_EQ(registry->GetPopupStatus(name), nullptr) << name;
    }
    for (std::size_t i = 0; i < registry->popupInfos.size(); ++i) EXPECT_FALSE(entry(i)->activeSelf()) << i;
    EXPECT_EQ(registry->GetPopupStatus("Loading"), entry(3));
}

TEST_F(UiManagerTest, ShowingAnOpenPanelOrHidingAClosedOneChangesNothing) {
    registry->ShowPanel("main_menu");
    registry->ShowPanel("main_menu");
    EXPECT_TRUE(UI_Manager::IsOpen("main_menu"));
    registry->HidePanel("Loading");
    registry->HidePanel("Loading");
    EXPECT_FALSE(UI_Manager::IsOpen("Loading"));
    // An unknown name counts as closed and is not an error, so callers need not check that the
    // panel exists.
    EXPECT_FALSE(UI_Manager::IsOpen("no such panel"));
}

TEST_F(UiManagerTest, TheLastRegistryCreatedIsTheOneInUse) {
    EXPECT_EQ(UI_Manager::instance.get(), registry);
    UI_Manager* later = engine.world().CreateObject("Other")->AddComponent<UI_Manager>();
    // No frame is stepped, so the new registry takes over while AddComponent runs.
    EXPECT_EQ(UI_Manager::instance.get(), later);
    // The static call does not fall back to the earlier registry, which still has the panel.
    UI_Manager::Show("main_menu");
    EXPECT_FALSE(entry(0)->activeSelf()) << "the later registry has no entries";
}

TEST_F(UiManagerTest, SceneSwitchLoadsTheBuildIndexAsynchronously) {
    engine.scenes().Register(0, "1-Splash", nullptr);
    engine.scenes().Register(2, "3-Gameplay", nullptr);
    // The registry has to outlive the scene change for the last check to hold.
    engine::DontDestroyOnLoad(registry->gameObject());
    // The argument is the build index: scene 2 is meant, though it is only the second one
    // registered.
    registry->SceneSwitch(2);
    engine.StepFrames(1);
    EXPECT_NE(engine.scenes().activeSceneName(), "3-Gameplay") << "an asynchronous load takes a few frames";
    engine.StepSeconds(1.0);
    EXPECT_EQ(engine.scenes().activeSceneName(), "3-Gameplay");
    EXPECT_TRUE(UI_Manager::instance) << "the registry survives the load";
}

}  // namespace
