// Every scene as the game builds it, and the wiring check after each: every button binding and
// every call by type name resolves, or names a feature not built yet.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/object/world.h"
#include "engine/ui/button.h"
#include "game/content/screen_wiring.h"
#include "game/core/ui_manager.h"
#include "game/economy/ball_selection_manager.h"
#include "game/play/reflected_call.h"
#include "game/scenes/screen_types.h"
#include "game/scenes/wiring_check.h"
#include "tests/game/play/level_scene_fixture.h"

namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

// Calls of data-built buttons that found no component, by button path.
std::vector<std::string> unbound(const engine::World& world) {
    std::vector<std::string> out;
    for (auto* wiring : world.FindObjectsOfType<game::content::ScreenWiring>(true))
        for (const auto& call : wiring->unbound()) out.push_back(wiring->gameObject()->path() + ": " + call);
    return out;
}

// How many methods each button of the loaded scenes has bound, by path.
std::map<std::string, int> bindingCounts(const engine::World& world) {
    std::map<std::string, int> out;
    for (auto* button : world.FindObjectsOfType<engine::ui::Button>(true))
        out[button->gameObject()->path()] = button->onClick.bindingCount();
    return out;
}

class SceneWiringTest : public LevelSceneFixture {};

TEST_F(SceneWiringTest, SplashMenuAndMatchResolve) {
    engine.scenes().LoadSceneNow(scenes::kSplashIndex);
    EXPECT_EQ(joined(wiring_check::Check(engine.world())), "") << "splash";
    engine.scenes().LoadSceneNow(scenes::kMainIndex);
    EXPECT_EQ(joined(wiring_check::Check(engine.world())), "") << "menu";
    engine.scenes().LoadSceneNow(scenes::kMultiplayerIndex);
    EXPECT_EQ(joined(wiring_check::Check(engine.world())), "") << "match";
    EXPECT_NE(engine.world().FindByPath("MatchCanvas/Hud/PauseButton"), nullptr);
}

// Widgets that add themselves to one list field are all on it, in the order of the screen.
TEST_F(SceneWiringTest, WidgetsFillingOneListAreAllOnItInOrder) {
    engine.scenes().LoadSceneNow(scenes::kMainIndex);
    const auto managers = engine.world().FindObjectsOfType<BallSelectionManager>(true);
    ASSERT_EQ(managers.size(), 1u);
    std::vector<std::string> filled;
    for (auto* wiring : engine.world().FindObjectsOfType<game::content::ScreenWiring>(true))
        for (const auto& fill : wiring->fills)
            if (fill.type == "BallSelectionManager" && fill.field == "balls")
                filled.push_back(wiring->gameObject()->path());
    std::vector<std::string> listed;
    for (const auto& ball : managers[0]->balls) listed.push_back(ball ? ball->path() : "(none)");
    ASSERT_GE(filled.size(), 2u);
    EXPECT_EQ(listed, filled);
}

TEST_F(SceneWiringTest, EveryLevelModeResolvesAndBindsEveryDataCall) {
    for (const char* environment :
         {MyConstants::kFactory, MyConstants::kShipyard, MyConstants::kTrain, MyConstants::kBeach,
          MyConstants::kFantasyMode, MyConstants::kTimerMode, MyConstants::kRandomMode, MyConstants::kDangerMode,
          MyConstants::kDailyReward, MyConstants::kTutorial}) {
        SCOPED_TRACE(environment);
        loadLevel(environment, 0);
        EXPECT_EQ(joined(wiring_check::Check(engine.world())), "");
        // In the level every component a screen names is there.
        EXPECT_EQ(joined(unbound(engine.world())), "");
    }
}

TEST_F(SceneWiringTest, TheMenuLeavesOnlyTheLevelsCallsOpen) {
    for (const auto& line : unbound(engine.world())) {
        if (line.find("/ItemButton: ") != std::string::npos) continue;  // opens the level's item offer
        EXPECT_NE(line.find("GameManager."), std::string::npos) << line;
    }
    EXPECT_FALSE(unbound(engine.world()).empty()) << "the level-end buttons wait for the level";
}

// The level's wiring is rebuilt, not added to: a second and third load bind the same.
TEST_F(SceneWiringTest, LoadingTheLevelAgainBindsEachButtonOnce) {
    loadLevel(MyConstants::kFactory, 0);
    const auto once = bindingCounts(engine.world());
    EXPECT_EQ(once.at("PersistentUI/bonus_level/Card/YesButton"), 2);
    EXPECT_EQ(once.at("PersistentUI/hud_bar/UnlockRandomItemButton/ItemButton"), 1);
    EXPECT_EQ(once.at("PersistentUI/level_fail/Card/ReviveButton"), 1);
    loadLevel(MyConstants::kFactory, 1);
    loadLevel(MyConstants::kFactory, 2);
    EXPECT_EQ(bindingCounts(engine.world()), once);
}

TEST_F(SceneWiringTest, ReportsABindingThatDoesNotResolve) {
    auto* button = engine.world().FindByPath("PersistentUI/main_menu/PlayButton")->GetComponent<engine::ui::Button>();
    button->BindMethod(UI_Manager::instance.get(), "HidePanelz", "main_menu");
    button->BindMethod(UI_Manager::instance.get(), "HidePanel");  // takes a string, given none
    const auto faults = wiring_check::Check(engine.world());
    ASSERT_EQ(faults.size(), 2u) << joined(faults);
    EXPECT_NE(faults[0].find("PlayButton: UI_Manager has no method \"HidePanelz\""), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("UI_Manager.HidePanel takes a string, the binding gives none"), std::string::npos) << faults[1];
}

// Each call by type name the game makes is a reflected type and method, or a feature named as
// not built yet; the names on that list are indeed not there.
TEST(WiringCheckList, NamesOnlyFeaturesThatAreNotThere) {
    for (std::string_view name : wiring_check::NotBuiltYet()) {
        const std::string type(name.substr(0, name.find('.')));
        const auto* entry = ScreenComponentTypes().find(type);
        if (name.find('.') == std::string_view::npos) {
            EXPECT_EQ(entry, nullptr) << name << " exists: take it off the list";
        } else {
            ASSERT_NE(entry, nullptr) << name;
            EXPECT_EQ(entry->info->method(std::string(name.substr(name.find('.') + 1))), nullptr)
                << name << " exists: take it off the list";
        }
    }
}

TEST(WiringCheckList, CallsByTypeNameOutsideTheListAreRefused) {
    EXPECT_FALSE(game::play::callOnFirst("GameplayManager", "PauseButtonPressed"));
}

}  // namespace
