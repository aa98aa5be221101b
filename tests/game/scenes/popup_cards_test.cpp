// The menu's cards as the game builds them: a card's dim lies over the bottom bar, and its close
// shrinks it away before the bar can be pressed again.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/ui_module.h"
#include "tests/game/play/level_scene_fixture.h"

namespace {

class PopupCardsTest : public LevelSceneFixture {
protected:
    std::string clickProblem(const std::string& path) { return engine.module<engine::ui::UiModule>()->ClickProblem(path); }
    void press(const std::string& path) {
        engine::GameObject* object = engine.world().FindByPath(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::ui::Button>()->Click();
    }
    // The day's gifts open over the menu of a returning player; this test leaves them.
    void closeTheCalendar() {
        if (engine::GameObject* calendar = engine.world().FindByPath("DailyRewardsCanvas/Calendar")) calendar->SetActive(false);
    }
};

TEST_F(PopupCardsTest, TheSettingsDimCoversTheBottomBarUntilTheCardHasShrunkAway) {
    const std::string bar = "PersistentUI/BottomBarPanel/BallSelectionButton";
    closeTheCalendar();
    engine.StepFrames(2);
    ASSERT_EQ(clickProblem(bar), "");
    press("PersistentUI/main_menu/SettingButton");
    engine.StepSeconds(0.5);
    EXPECT_NE(clickProblem(bar).find("covered by 'PersistentUI/main_menu/SettingsPanel/Dim'"), std::string::npos)
        << clickProblem(bar);

    press("PersistentUI/main_menu/SettingsPanel/Card/CloseButton");
    engine.StepFrames(2);
    EXPECT_NE(clickProblem(bar), "") << "the card is still shrinking";
    engine.StepSeconds(0.2);
    EXPECT_FALSE(engine.world().FindByPath("PersistentUI/main_menu/SettingsPanel")->activeSelf());
    EXPECT_EQ(clickProblem(bar), "");
}

}  // namespace
