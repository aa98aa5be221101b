/*
 * Tests the main menu's component on a small tree of objects built by hand instead of the real
 * scene. Most state goes in through saved prefs and the static flags of MyConstants, and comes out
 * as active objects, button states, label text or changed prefs. What the menu does on its first
 * frame depends on the flags set by then, so tests of the opening state set them before stepping
 * the engine.
 */
#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/menu/startobject.h"
#include "../progress/progress_fixture.h"

namespace {

class StartobjectTest : public ProgressFixture {
protected:
    // Builds the menu with the objects these tests need and returns its component, which has not
    // run a frame yet.
    Startobject& menu() {
        engine::GameObject* holder = engine.world().CreateObject("Menu");
        auto* m = holder->AddComponent<Startobject>();
        m->faderBGForMenuPanel = child(holder, "Fader");
        m->faderBGPanel = child(holder, "FeatureFader");
        m->episodeSelectionBackButton = child(holder, "EpisodeBack");
        m->levelSelectionBackButton = child(holder, "LevelBack");
        m->multiplayerButton = child(holder, "Match")->AddComponent<engine::ui::Button>();
        m->SpinButton = child(holder, "Spin")->AddComponent<engine::ui::Button>();
        m->playButton = child(holder, "Play")->AddComponent<engine::ui::Button>();
        m->multiplayerMatchPanelIndicator = child(holder, "MatchPointer");
        m->spinnerPanelIndicator = child(holder, "SpinPointer");
        // Both pointers start hidden, so one that is active later was switched on by the menu.
        m->multiplayerMatchPanelIndicator->SetActive(false);
        m->spinnerPanelIndicator->SetActive(false);
        engine::GameObject* daily = child(holder, "Daily");
        m->dailyLevelButton = daily->AddComponent<engine::ui::Button>();
        // The menu is not handed the daily text, so it has to find it below the button. Keep the
        // order of these children: Label and Text each come second under their parent.
        child(daily, "Pulse");
        engine::GameObject* label = child(daily, "Label");
        child(label, "Icon");
        dailyText = child(label, "Text")->AddComponent<engine::ui::Text>();
        return *m;
    }
    engine::ui::Text* dailyText = nullptr;
};

TEST_F(StartobjectTest, AFreshInstallDimsTheMenuAndHasNoBackButtonsOrDailyLevel) {
    Startobject& m = menu();
    engine.StepFrames(1);
    EXPECT_EQ(Startobject::instance.get(), &m);
    EXPECT_TRUE(m.faderBGForMenuPanel->activeSelf());
    EXPECT_FALSE(m.episodeSelectionBackButton->activeSelf());
    EXPECT_FALSE(m.levelSelectionBackButton->activeSelf());
    EXPECT_EQ(dailyText->text, "NOT AVAILABLE") << "even with the daily level still open";
    EXPECT_FALSE(m.dailyLevelButton->interactable);
    // The daily level needs the tutorial done and today's level unplayed. With the prefs as
    // (tutorial, daily), (0, 0) is not available, (1, 0) is available and (1, 1) is not available
    // again.
    prefs().SetInt(MyConstants::menuTutorialPref, 1);
    m.CheckMenuTutorial();
    m.CheckDailyLevelAvailable();
    EXPECT_FALSE(m.faderBGForMenuPanel->activeSelf());
    EXPECT_TRUE(m.levelSelectionBackButton->activeSelf());
    EXPECT_EQ(dailyText->text, "AVAILABLE");
    prefs().SetInt(MyConstants::dailyLevelPref, 1);
    m.CheckDailyLevelAvailable();
    EXPECT_EQ(dailyText->text, "NOT AVAILABLE");
}

TEST_F(StartobjectTest, OnlyTheFirstFeatureFlagIsHighlightedAndTheOthersStay) {
    // With both flags set the match wins: its button alone stays usable. The spinner's flag must
    // survive, so that its own highlight can still follow later.
    MyConstants::enableMultiplayerMatchDialogue = true;
    MyConstants::enableSpinnerDialogue = true;
    Startobject& m = menu();
    engine.StepFrames(1);
    EXPECT_TRUE(m.multiplayerMatchPanelIndicator->activeSelf());
    EXPECT_FALSE(m.spinnerPanelIndicator->activeSelf());
    EXPECT_TRUE(m.multiplayerButton->interactable);
    EXPECT_FALSE(m.playButton->interactable);
    EXPECT_FALSE(m.SpinButton->interactable);
    EXPECT_TRUE(MyConstants::enableSpinnerDialogue);
    EXPECT_TRUE(UI_Manager::IsOpen(panels::kMainMenu));
    m.SetScreenToDefault();
    EXPECT_TRUE(m.playButton->interactable);
    EXPECT_FALSE(m.faderBGPanel->activeSelf());
}

TEST_F(StartobjectTest, StoreLinksOpenOnlyForTheThreePromotedGames) {
    Startobject& m = menu();
    // Valid indexes run from 0 to 2, so 3 and -1 test both ends and must open nothing. Index 1 and
    // MoreGames then open one address each.
    m.CallCrossPromoButtonClicked(3);
    m.CallCrossPromoButtonClicked(-1);
    EXPECT_TRUE(engine.platform().openedUrls().empty());
    m.CallCrossPromoButtonClicked(1);
    m.MoreGames();
    ASSERT_EQ(engine.platform().openedUrls().size(), 2u);
    EXPECT_EQ(engine.platform().openedUrls()[0], m.crossPromoLinks[1]);
}

TEST_F(StartobjectTest, TheRemoteMuteKeepsWhatThePlayerSwitchedOn) {
    Startobject& m = menu();
    // The player's own choices are kept as numbers under the Check keys. The remote function turns
    // them into the ON and OFF strings, each sound kind by itself.
    prefs().SetInt("SoundCheck", 1);
    prefs().SetInt("MusicCheck", 0);
    m.soundRemoteFunc();
    EXPECT_EQ(prefs().GetString("SoundManager"), "ON");
    EXPECT_EQ(prefs().GetString("MusicManager"), "OFF");
}

TEST_F(StartobjectTest, FreeCoinsFromTheMenuAndUnlockAll) {
    Startobject& m = menu();
    // The reward is chosen by this string before the call, so it has to be set anew for each kind.
    MyConstants::whichReward = "FreeCoins";
    m.RewardToUser();
    EXPECT_EQ(coins(), 100);
    MyConstants::whichReward = "FreeSpin";
    m.RewardToUser();
    EXPECT_EQ(prefs().GetInt(Startobject::kTotalSpinsKey), 1);
    m.UnlockBuildButtonPressed();
    EXPECT_EQ(prefs().GetInt("LevelManagerForDangerMode"), 87);
    EXPECT_EQ(prefs().GetInt("LevelManagerForTimerMode"), 1);
    EXPECT_EQ(prefs().GetInt("Episode5"), 1);
    // A key that was not written reads as 0, which shows that the unlocking leaves Episode6 alone.
    EXPECT_EQ(prefs().GetInt("Episode6"), 0);
}

}  // namespace
