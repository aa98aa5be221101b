// The ball list, the roulette and the carousel.
#include "shop_fixture.h"

#include "engine/ui/button.h"
#include "game/economy/ball_selection_manager.h"
#include "game/economy/car_selection.h"
#include "game/economy/unlock_the_ball.h"

namespace {

class BallScreensTest : public ShopFixture {};

TEST_F(BallScreensTest, TheBallListWithTooFewCoinsShowsInsufficientAndChangesNothing) {
    engine::GameObject* panel = object("car_selection");
    // The component is added while the panel is off, so it wakes with its fields already set when
    // the panel is switched on.
    panel->SetActive(false);
    auto* cars = panel->AddComponent<CarSelection>();
    cars->insufficientCoins = object("Insufficient");
    cars->insufficientCoins->SetActive(false);
    panel->SetActive(true);
    // Picks the ball that the purchase applies to. The second attempt below needs no new pick,
    // since the refused one leaves ball 3 shown.
    cars->OnShowCar(3);
    cars->OnBuyCar();
    EXPECT_TRUE(cars->insufficientCoins->activeSelf());
    EXPECT_EQ(prefs().GetInt("Ball3"), 0);
    EXPECT_EQ(prefs().GetInt("CurrentBall"), 0);

    // Exactly the price is credited, so the purchase has to accept an equal balance and leave 0.
    CoinLedger::Credit("test", cars->prices[3]);
    cars->OnBuyCar();
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(prefs().GetInt("Ball3"), 1);
    EXPECT_EQ(prefs().GetInt("CurrentBall"), 3) << "a bought ball is in use at once";
}

// Builds the roulette on a panel that is off and switches it on last, because the component reads
// its stored state when it is enabled. The tests then step the clock and read the lights and the
// stored flags.
class RouletteTest : public ShopFixture {
protected:
    UnlockTheBall* build() {
        engine::GameObject* panel = object("roulette");
        panel->SetActive(false);
        roulette = panel->AddComponent<UnlockTheBall>();
        // The position in the list is the ball's number, and child 0 of each entry is the light
        // that lit() looks at.
        for (int i = 0; i < UnlockTheBall::kBalls; ++i) roulette->totalBall.push_back(withChildren("Ball" + std::to_string(i), 4));
        roulette->BuyButton = object("Buy")->AddComponent<engine::ui::Button>();
        roulette->watchAdButton = object("Watch")->AddComponent<engine::ui::Button>();
        roulette->messageText = label("Message");
        panel->SetActive(true);
        return roulette;
    }
    // Gives the first lit ball, or -1 when none is. Ball 0 is left out because it is not among the
    // balls to be won.
    int lit() {
        for (int i = 1; i < UnlockTheBall::kBalls; ++i)
            if (roulette->totalBall[static_cast<std::size_t>(i)]->children()[0]->activeSelf()) return i;
        return -1;
    }
    // A won ball stores 1 under its key, so the sum is the number of wins. A missing key adds 0.
    int won() {
        int n = 0;
        for (int i = 1; i < UnlockTheBall::kBalls; ++i) n += prefs().GetInt("UnlockBall" + std::to_string(i));
        return n;
    }
    UnlockTheBall* roulette = nullptr;
};

TEST_F(RouletteTest, ItLightsBallsEveryThirdOfASecondForThreeSecondsThenUnlocksOneForItsPrice) {
    build();
    CoinLedger::Credit("test", roulette->RandomPriceValue);
    roulette->CallingRandupperFunc();
    EXPECT_FALSE(roulette->BuyButton->interactable);
    engine.StepSeconds(0.05);
    EXPECT_EQ(lit(), -1) << "the first light comes after 0.1 s";
    engine.StepSeconds(0.1);
    EXPECT_NE(lit(), -1);
    // The clock stands at 0.05 + 0.1 + 2.8 = 2.95 s, just before the end of the spin. The 0.1 s
    // stepped further down takes it to 3.05 s, past the end.
    engine.StepSeconds(2.8);
    EXPECT_TRUE(roulette->IsSpinning());
    EXPECT_EQ(won(), 0);
    // The coins are still there during the spin, so the locked buy button is what keeps the player
    // from starting a second one with them.
    EXPECT_EQ(balance(), roulette->RandomPriceValue) << "the charge comes with the ball";
    engine.StepSeconds(0.1);
    EXPECT_FALSE(roulette->IsSpinning());
    EXPECT_EQ(won(), 1);
    EXPECT_EQ(balance(), 0);
    EXPECT_TRUE(roulette->BuyButton->interactable);
}

TEST_F(RouletteTest, ItsButtonsAreLockedWhenTotalUnlockIsEight) {
    prefs().SetInt("TotalUnlock", 8);
    build();
    EXPECT_FALSE(roulette->BuyButton->interactable);
    EXPECT_FALSE(roulette->watchAdButton->interactable);
    // The total is read when the panel is enabled, so the panel goes off and on again for the new
    // value to count.
    roulette->gameObject()->SetActive(false);
    prefs().SetInt("TotalUnlock", 9);
    roulette->gameObject()->SetActive(true);
    EXPECT_TRUE(roulette->BuyButton->interactable);
}

TEST_F(RouletteTest, WithEveryBallWonItDrawsNothingChargesNothingAndSaysSo) {
    // These keys hold the ball's own number and not a flag of 1, unlike the "UnlockBall" keys that
    // won() adds up.
    for (int i = 1; i < UnlockTheBall::kBalls; ++i) prefs().SetInt("BallsUnlocked" + std::to_string(i), i);
    build();
    CoinLedger::Credit("test", 1000);
    roulette->CallingRandupperFunc();
    // The draw paid with a video has to refuse as well, not only the one paid with coins.
    roulette->GenerateRandomBallByWatchAd();
    EXPECT_FALSE(roulette->IsSpinning());
    // Longer than a full spin of three seconds, so a charge that came late would show up in the
    // balance.
    engine.StepSeconds(3.5);
    EXPECT_EQ(balance(), 1000);
    EXPECT_EQ(roulette->count, 0);
    EXPECT_FALSE(roulette->messageText->text.empty());
}

TEST_F(BallScreensTest, TheCarouselSelectsUnderItsOwnKeyNotTheBallInPlay) {
    engine::GameObject* panel = object("carousel");
    auto* carousel = panel->AddComponent<BallSelectionManager>();
    carousel->rewardedText = label("Ads");
    engine.StepFrames(1);
    carousel->Next();
    // Gives the step time to finish before the counter is read or the next step is asked for.
    engine.StepSeconds(0.25);
    ASSERT_EQ(carousel->counter, 1);
    CoinLedger::Credit("test", carousel->ballsPrices[1]);
    carousel->Buy();
    // Selecting writes "SelectedBall" only. "CurrentBall", the key the ball list sets on a
    // purchase, keeps its 0.
    carousel->Select();
    EXPECT_EQ(prefs().GetInt("SelectedBall"), 1);
    EXPECT_EQ(prefs().GetInt("CurrentBall"), 0);
    carousel->Back();
    engine.StepSeconds(0.25);
    // The first step back went from 1 to 0, so this one has nowhere to go and must leave the
    // counter at 0.
    carousel->Back();
    engine.StepSeconds(0.25);
    EXPECT_EQ(carousel->counter, 0) << "no step below the first ball";
}

}  // namespace
