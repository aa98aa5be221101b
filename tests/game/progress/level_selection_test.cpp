/*
 * Checks the level list, the unlock rules behind it and the episode carousel through the prefs,
 * static fields and widgets they change. Each fixture test wires its screen by hand while the
 * panel is still inactive, opens it with UI_Manager::Show and steps the engine before reading
 * anything. Stored progress counts levels from 1, while button indexes and
 * GameManager::currentLevelNumber count from 0, so a progress of 2 belongs to button 1. The audio
 * ad test needs no engine, because it calls a static function with plain arguments.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/scrollbar.h"
#include "game/progress/episode_info.h"
#include "game/progress/episode_selection.h"
#include "game/progress/level_manager.h"
#include "progress_fixture.h"

namespace {

class LevelSelectionTest : public ProgressFixture {
protected:
    // One template button with its five looks; the list makes the rest.
    LevelManager& levelList() {
        engine::GameObject* list = panel(panels::kLevelSelection);
        engine::GameObject* content = child(list, "Content");
        engine::GameObject* button = child(content, "Level");
        button->AddComponent<engine::ui::Button>();
        // The order of creation matters, because shows() and the number lookup go by child index:
        // Completed is 0, Current 1, Locked 2, Marker 3 and Anchor 4. Inside Completed, the Number
        // text is child 2.
        engine::GameObject* done = child(button, "Completed");
        child(done, "Tick");
        child(done, "Star");
        child(done, "Number")->AddComponent<engine::ui::Text>();
        for (const char* look : {"Current", "Locked", "Marker", "Anchor"}) child(button, look);
        auto* levels = list->AddComponent<LevelManager>();
        levels->content = content;
        levels->scrollBar = child(list, "ScrollBar")->AddComponent<engine::ui::Scrollbar>();
        return *levels;
    }
    engine::GameObject* button(LevelManager& levels, int i) { return levels.content->child(static_cast<std::size_t>(i)); }
    bool shows(LevelManager& levels, int i, int look) { return button(levels, i)->child(static_cast<std::size_t>(look))->activeSelf(); }
};

TEST_F(LevelSelectionTest, AFreshInstallOpensOnLevelOneWithTheMarkerOnLevelTwo) {
    LevelManager& levels = levelList();
    // Starts the bar away from its end, so the 1.0 expected below has to come from opening the
    // list and not from a value it already had.
    levels.scrollBar->setValue(0.3f);
    UI_Manager::Show(panels::kLevelSelection);
    engine.StepFrames(1);
    ASSERT_EQ(levels.content->childCount(), 87u);
    EXPECT_EQ(MyConstants::totalLevels, 87);
    EXPECT_TRUE(shows(levels, 0, 1)) << "current look";
    EXPECT_FALSE(shows(levels, 0, 0));
    EXPECT_FALSE(shows(levels, 0, 2));
    EXPECT_TRUE(shows(levels, 1, 2)) << "locked";
    EXPECT_TRUE(shows(levels, 1, 3)) << "marker";
    EXPECT_FALSE(shows(levels, 2, 3));
    int interactive = 0;
    // Each interactable button adds 1 to the sum, so a total of 1 means that 86 of the 87 buttons
    // refuse clicks.
    for (int i = 0; i < 87; ++i) interactive += button(levels, i)->GetComponent<engine::ui::Button>()->interactable;
    EXPECT_EQ(interactive, 1);
    EXPECT_FLOAT_EQ(levels.scrollBar->value(), 1.0f);
    // Button 40 carries the label 41, as labels are the index plus one. The text is read through
    // child indexes 0 (Completed) and 2 (Number).
    auto* number = button(levels, 40)->child(0)->child(2)->GetComponent<engine::ui::Text>();
    EXPECT_EQ(number->text, "41");
    EXPECT_EQ(prefs().GetInt(LevelManager::kAppOpenCheckKey), 1);
}

TEST_F(LevelSelectionTest, ALevelButtonStartsTheTutorialUntilItIsDoneThenItsOwnLevel) {
    LevelManager& levels = levelList();
    UI_Manager::Show(panels::kLevelSelection);
    engine.StepFrames(1);
    // Shipyard and 9 are values the list would not leave by itself: the click has to replace the
    // first with Factory, and the 9 shows whether the level number was touched.
    MyConstants::environmentActive = MyConstants::kShipyard;
    GameManager::currentLevelNumber = 9;
    prefs().SetString(MyConstants::kTutorialDoneKey, MyConstants::kNo);
    button(levels, 0)->GetComponent<engine::ui::Button>()->Click();
    EXPECT_EQ(MyConstants::environmentActive, MyConstants::kFactory);
    EXPECT_EQ(GameManager::currentLevelNumber, 9) << "the tutorial leaves the number alone";
    EXPECT_EQ(prefs().GetInt(MyConstants::menuTutorialPref), 1);

    EXPECT_FALSE(UI_Manager::IsOpen(panels::kLevelSelection));
    // The click closed the list, so it is opened again before the reward is given and the buttons
    // are read.
    UI_Manager::Show(panels::kLevelSelection);
    levels.GaveReward();
    EXPECT_EQ(prefs().GetString(MyConstants::kTutorialDoneKey), MyConstants::kYes);
    // The reward moves the stored progress to 2, which makes button 1 clickable at once, without
    // another frame. Clicking it then sets the zero-based level number 1.
    EXPECT_EQ(prefs().GetInt("LevelManagerForFactory"), 2);
    EXPECT_TRUE(button(levels, 1)->GetComponent<engine::ui::Button>()->interactable);
    EXPECT_TRUE(button(levels, 1)->GetComponent<engine::ui::Button>()->Click());
    EXPECT_EQ(GameManager::currentLevelNumber, 1);
}

TEST_F(LevelSelectionTest, TheUnlockRewardNeverGoesPastTheLastLevel) {
    LevelManager& levels = levelList();
    UI_Manager::Show(panels::kLevelSelection);
    engine.StepFrames(1);
    // 87 equals MyConstants::totalLevels. One more step would store 88, a level that has no button
    // in the list.
    prefs().SetInt("LevelManagerForFactory", 87);
    levels.GaveReward();
    EXPECT_EQ(prefs().GetInt("LevelManagerForFactory"), 87);
}

TEST(AudioAdLevelTest, OnlyFactoryLevelsFourSevenAndEight) {
    // The argument is zero-based, so levels 4, 7 and 8 are n = 3, 6 and 7. Running to 11 also
    // covers numbers past the last match.
    for (int n = 0; n < 12; ++n)
        EXPECT_EQ(LevelManager::IsAudioAdLevel(MyConstants::kFactory, n), n == 3 || n == 6 || n == 7) << n;
    // Level 3 matches in Factory, so a false here can only come from the environment.
    EXPECT_FALSE(LevelManager::IsAudioAdLevel(MyConstants::kShipyard, 3));
}

TEST_F(LevelSelectionTest, TheEpisodeChainOpensTheNextEpisodeAtFive) {
    prefs().SetInt("LevelManagerForFactory", 4);
    EpisodeSelection::CheckEpisodeUnlocking();
    EXPECT_EQ(prefs().GetInt("Episode1"), 0);
    EXPECT_EQ(prefs().GetInt("ModePopup0"), 0);
    prefs().SetInt("LevelManagerForFactory", 5);
    // Each step looks at its own episode's progress: 9 in DangerMode opens Episode6 although
    // Episode2 is still closed at the end.
    prefs().SetInt("LevelManagerForDangerMode", 9);
    EpisodeSelection::CheckEpisodeUnlocking();
    EXPECT_EQ(prefs().GetInt("Episode1"), 1);
    EXPECT_EQ(prefs().GetInt("ModePopup0"), 1);
    EXPECT_EQ(prefs().GetInt("Episode6"), 1);
    // HasKey asks whether the key was written at all, which is stricter than comparing its value
    // with 0.
    EXPECT_FALSE(prefs().HasKey("ModePopup5")) << "the last step has no announcement";
    EXPECT_EQ(prefs().GetInt("Episode2"), 0);
}

TEST_F(LevelSelectionTest, TheCarouselShowsOneCardAndItsLockAndStars) {
    auto* carousel = panel(panels::kEpisodeSelection)->AddComponent<EpisodeSelection>();
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* card = child(carousel->gameObject(), "Card" + std::to_string(i));
        auto* info = card->AddComponent<EpisodeInfo>();
        info->episodeIndex = i;
        info->environmentName = i == 0 ? MyConstants::kFactory : MyConstants::kShipyard;
        info->episodePref = MyConstants::ProgressKeyOf(info->environmentName);
        info->lockedImage = child(card, "Locked");
        info->unlockedImage = child(card, "Unlocked");
        info->starCountText = child(card, "Stars")->AddComponent<engine::ui::Text>();
        // Only card 0 starts active, in step with the counter, which next() takes from 0 to 1
        // below.
        card->SetActive(i == 0);
        carousel->Episode.push_back(card);
    }
    carousel->Forward = child(carousel->gameObject(), "Forward")->AddComponent<engine::ui::Button>();
    carousel->Backward = child(carousel->gameObject(), "Backward")->AddComponent<engine::ui::Button>();
    // Two separate sources feed the stars. The total is 7 completed levels x 3 = 21. Factory's
    // card uses its own progress: 11 means 10 levels done, so 10 x 3 = 30 out of 87 x 3 = 261.
    prefs().SetInt(MyConstants::levelCompleteCounterPref, 7);
    prefs().SetInt("LevelManagerForFactory", 11);
    carousel->totalStars = child(carousel->gameObject(), "Total")->AddComponent<engine::ui::Text>();
    UI_Manager::Show(panels::kEpisodeSelection);
    engine.StepSeconds(1.1);
    EXPECT_EQ(carousel->totalStars->text, "21");
    EXPECT_EQ(prefs().GetInt("Episode0"), 1);
    EpisodeInfo* factory = carousel->card(0);
    EXPECT_TRUE(factory->unlockedImage->activeSelf());
    EXPECT_EQ(factory->starCountText->text, "30/261");
    // With two cards, index 1 is the last one, so Forward disappears. Moving also switches the
    // active environment to the one on the new card.
    carousel->next();
    EXPECT_EQ(carousel->counter, 1);
    EXPECT_FALSE(carousel->Forward->gameObject()->activeSelf()) << "the last card";
    EXPECT_TRUE(carousel->Episode[1]->activeSelf());
    EXPECT_FALSE(carousel->Episode[0]->activeSelf());
    EXPECT_TRUE(carousel->card(1)->unlockedImage->activeSelf()) << "Factory at 11 opened the second episode";
    EXPECT_EQ(MyConstants::environmentActive, MyConstants::kShipyard);
    carousel->back();
    EXPECT_EQ(carousel->counter, 0);
    EXPECT_FALSE(carousel->Backward->gameObject()->activeSelf());
}

}  // namespace
