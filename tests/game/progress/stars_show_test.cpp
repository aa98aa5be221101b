// The daily level's result screen as the game builds it: stars one by one, a coin figure that
// counts up without touching the balance, and the buttons only after the show.
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/coin_ledger.h"
#include "tests/game/play/level_scene_fixture.h"

namespace {

// Ends in a slash because at() joins it to the relative path by plain concatenation.
const std::string kCard = "PersistentUI/level_complete_daily/Card/";

class StarsShowTest : public LevelSceneFixture {
protected:
    void SetUp() override {
        LevelSceneFixture::SetUp();
        // The balance is stored before the level loads and the panel opens, so the screen has 120
        // to show from its first frame.
        engine.prefs().SetInt(MyConstants::totalCoinsPref, 120);
        loadLevel(MyConstants::kDailyReward, 0);
        UI_Manager::Show(panels::kLevelCompleteDaily);
        engine.StepFrames(1);
    }
    // The path must name an existing object, as the helpers below use the result directly.
    engine::GameObject* at(const std::string& path) { return engine.world().FindByPath(kCard + path); }
    std::string text(const std::string& path) { return at(path)->GetComponent<engine::ui::Text>()->text; }
    bool shown(const std::string& path) { return at(path)->activeInHierarchy(); }
    int starsShown() {
        int n = 0;
        // A star counts as shown when its Shine child is active together with all its parents;
        // each true adds 1.
        for (const char* star : {"Stars/Star1/Shine", "Stars/Star2/Shine", "Stars/Star3/Shine"}) n += shown(star);
        return n;
    }
    engine::ui::Button* button(const std::string& path) { return at(path)->GetComponent<engine::ui::Button>(); }
};

TEST_F(StarsShowTest, StarsThenTheCountThenTheButtonsAndTheBalanceStaysAsItWas) {
    EXPECT_EQ(text("LevelNumber"), "LEVEL : 0");
    EXPECT_EQ(text("Mode/Name"), MyConstants::kDailyReward);
    EXPECT_EQ(text("Balance/Amount"), "120");
    EXPECT_EQ(starsShown(), 0);
    EXPECT_FALSE(button("HomeButton")->interactable);

    // Steps add up: the first star is out at 0.95 s and all three at 1.25 s, still without the
    // coin figure.
    engine.StepSeconds(0.95);
    EXPECT_EQ(starsShown(), 1);
    engine.StepSeconds(0.3);
    EXPECT_EQ(starsShown(), 3);
    EXPECT_FALSE(shown("AddingCoins"));

    engine.StepSeconds(1.5);  // the count runs about half a second after the third star's pause
    EXPECT_TRUE(shown("AddingCoins"));
    // At 3.35 s in total the figure has reached its end value of 50 and Home accepts clicks, but
    // the Buttons group waits for the claim.
    engine.StepSeconds(0.6);
    EXPECT_EQ(text("AddingCoins/Amount"), "50");
    EXPECT_TRUE(button("HomeButton")->interactable);
    EXPECT_FALSE(shown("Buttons"));

    ASSERT_TRUE(button("ClaimButton")->Click());
    engine.StepSeconds(3.1);
    EXPECT_TRUE(shown("Buttons"));
    EXPECT_TRUE(button("Buttons/RetryButton")->interactable);
    // Paying out the figure would have made this 120 + 50 = 170.
    EXPECT_EQ(CoinLedger::Balance(), 120) << "the figure is for show";
    EXPECT_EQ(text("Balance/Amount"), "120");
}

TEST_F(StarsShowTest, ShowingThePanelAgainStartsFromTheFirstStar) {
    engine.StepSeconds(2.0);
    ASSERT_EQ(starsShown(), 3);
    UI_Manager::Hide(panels::kLevelCompleteDaily);
    // Gives the hidden state a frame of its own before the panel returns.
    engine.StepFrames(1);
    UI_Manager::Show(panels::kLevelCompleteDaily);
    engine.StepFrames(1);
    EXPECT_EQ(starsShown(), 0);
    EXPECT_EQ(text("AddingCoins/Amount"), "0");
    // The same 0.95 s as on a first opening gives exactly one star, so no timing is carried over
    // from the earlier show.
    engine.StepSeconds(0.95);
    EXPECT_EQ(starsShown(), 1);
}

}  // namespace
