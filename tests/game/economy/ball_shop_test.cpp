// The ball shop: tiles bought with coins or videos, ChangeTexture, the random draws.
#include "shop_fixture.h"

#include "game/economy/item_detail.h"
#include "game/play/ball_skins.h"

namespace {

using game::play::BallSkins;

// Builds a shop with one tile for each ball of the skin table. Tests tap tiles or start draws and
// then read the result from the preferences, the balance and the tile's own objects.
class BallShopTest : public ShopFixture {
protected:
    // The shop with one tile per ball, each with its border and highlight (child 0).
    void buildShop() {
        manager = object("ball_selection")->AddComponent<ItemSelectionManager>();
        manager->messageText = label("Message");
        for (int i = 0; i < static_cast<int>(BallSkins::kCount); ++i) {
            engine::GameObject* tile = withChildren("Tile" + std::to_string(i), 1);
            auto* detail = tile->AddComponent<ItemDetail>();
            detail->SetUp(i);
            detail->borderImage = object("Border" + std::to_string(i));
            detail->watchAdCounterText = label("AdCount" + std::to_string(i));
            // Tiles are added in ball order, which is what lets tile(i) use the ball's number as
            // the position.
            manager->allButtons.push_back(tile);
        }
        // The first frame comes after the wiring, so the tiles and the manager start with the full
        // list in place.
        engine.StepFrames(1);
    }
    ItemDetail* tile(int i) { return manager->allButtons[static_cast<std::size_t>(i)]->GetComponent<ItemDetail>(); }

    ItemSelectionManager* manager = nullptr;
};

TEST_F(BallShopTest, APriceTileWithExactlyEnoughCoinsIsBoughtInOneTapAndWornAtOnce) {
    buildShop();
    const int price = BallSkins::Default().at(1).price;
    // Price and kind of unlocking come from the skin table. If ball 1 were no longer sold for
    // coins, the test would stop here instead of failing further on for a misleading reason.
    ASSERT_EQ(BallSkins::Default().at(1).unlock, game::play::BallUnlock::ByPrice);
    CoinLedger::Credit("test", price);
    tile(1)->ShowCurrentBall();
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(prefs().GetInt("Ball1"), 1);
    EXPECT_EQ(prefs().GetInt("CurrentBall"), 1);
    EXPECT_TRUE(tile(1)->borderImage->activeSelf());
    EXPECT_FALSE(tile(0)->borderImage->activeSelf());
    EXPECT_EQ(BallSkins::SharedMaterial()->mainTexture, BallSkins::Default().at(1).texture)
        << "the thrown, ready and table balls wear the shared material";
}

TEST_F(BallShopTest, OneCoinShortOpensTheInsufficientPanelAndChangesNothing) {
    buildShop();
    manager->insufficientCoinsPanel = object("Insufficient");
    manager->insufficientCoinsPanel->SetActive(false);
    // One coin below the price is the nearest case that has to be refused, the counterpart of the
    // exact price in the test before.
    CoinLedger::Credit("test", BallSkins::Default().at(1).price - 1);
    tile(1)->ShowCurrentBall();
    EXPECT_TRUE(manager->insufficientCoinsPanel->activeSelf());
    EXPECT_EQ(prefs().GetInt("Ball1"), 0);
    EXPECT_EQ(balance(), BallSkins::Default().at(1).price - 1);
}

TEST_F(BallShopTest, AnAdTileNeedingThreeVideosPreviewsFirstAndUnlocksOnTheThirdReward) {
    buildShop();
    ASSERT_EQ(BallSkins::Default().at(4).unlock, game::play::BallUnlock::ByWatchAd);
    ASSERT_EQ(BallSkins::Default().at(4).ads, 3);
    // Two taps are needed: the first shows the ball, the second asks for the video. The second
    // leaves the kind of reward and the tile in the statics of MyConstants, which must be clear at
    // the start for the check in between to mean anything.
    tile(4)->ShowCurrentBall();
    EXPECT_NE(MyConstants::whichReward, "UnlockBall") << "the first tap only previews";
    tile(4)->ShowCurrentBall();
    EXPECT_EQ(MyConstants::whichReward, "UnlockBall");
    EXPECT_EQ(MyConstants::currentSelectedGameobject.get(), tile(4)->gameObject());
    const char* shown[] = {"1/3", "2/3", "3/3"};
    for (int ad = 0; ad < 3; ++ad) {
        EXPECT_EQ(prefs().GetInt("Ball4"), 0) << "before ad " << ad + 1;
        // Called directly, in place of a video that was watched to its end. Each call adds one to
        // the tile's count, so the text runs from "1/3" to "3/3" and the ball is owned only after
        // the third.
        tile(4)->GaveReward();
        EXPECT_EQ(tile(4)->watchAdCounterText->text, shown[ad]);
    }
    EXPECT_EQ(prefs().GetInt("Ball4"), 1);
    EXPECT_EQ(prefs().GetInt("CurrentBall"), 4);
}

TEST_F(BallShopTest, ChangeTextureOwnsAndWearsAndCountsAndRefusesAnUnknownBall) {
    buildShop();
    // Starting from 1 instead of a missing key shows that the change adds to the stored total: 1
    // becomes 2.
    prefs().SetInt("TotalUnlock", 1);
    manager->ChangeTexture(17);
    EXPECT_EQ(prefs().GetInt("Ball17"), 1);
    EXPECT_EQ(prefs().GetInt("CurrentBall"), 17);
    EXPECT_EQ(prefs().GetInt("TotalUnlock"), 2);
    EXPECT_EQ(BallSkins::SharedMaterial()->normalMap(), BallSkins::Default().at(17).normalMap);
    // 24 is one past the last ball and -1 one before the first. Both are refused before anything
    // is stored, so the ball in use and the total stay as they were.
    manager->ChangeTexture(24);
    manager->ChangeTexture(-1);
    EXPECT_EQ(prefs().GetInt("CurrentBall"), 17);
    EXPECT_EQ(prefs().GetInt("TotalUnlock"), 2);
}

// One range of balls and the button that chooses it. The begin is part of the range and the end is
// not: 1 and 8 mean the balls 1 to 7.
struct Range {
    const char* name;
    // A plain function: gcc 12's UBSan misreads the object of a call through a member pointer.
    void (*choose)(ItemSelectionManager&);
    int begin, end;
};

class DrawRangeTest : public BallShopTest, public ::testing::WithParamInterface<Range> {};

TEST_P(DrawRangeTest, ACoinDrawEndsAfterSixStepsOnANotOwnedBallOfItsRange) {
    buildShop();
    const Range range = GetParam();
    range.choose(*manager);
    // Pays for exactly three draws. The smallest range has seven balls, so three draws cannot use
    // it up.
    CoinLedger::Credit("test", manager->randomPrice * 3);
    for (int draw = 0; draw < 3; ++draw) {
        manager->UnlockRandom();
        // The price is taken when the draw starts, not when the ball is won: with three prices
        // credited, two are left right after the first call.
        EXPECT_EQ(balance(), manager->randomPrice * (2 - draw));
        engine.StepSeconds(2.5);
        EXPECT_TRUE(manager->IsDrawing()) << "six steps: the last one 2.6 s after the start";
        // Brings the draw to 2.7 s, past its last step at 2.6 s, so the next round starts with no
        // draw running.
        engine.StepSeconds(0.2);
        EXPECT_FALSE(manager->IsDrawing());
        const int drawn = prefs().GetInt("CurrentBall");
        EXPECT_GE(drawn, range.begin);
        EXPECT_LT(drawn, range.end);
        EXPECT_EQ(prefs().GetInt("Ball" + std::to_string(drawn)), 1);
    }
    // No ball outside the range may have been given away, and that includes ball 0, which none of
    // the ranges contains.
    for (int i = 0; i < static_cast<int>(BallSkins::kCount); ++i) {
        if (i >= range.begin && i < range.end) continue;
        EXPECT_EQ(prefs().GetInt("Ball" + std::to_string(i)), 0) << i;
    }
}

// The three ranges join without a gap or an overlap and cover the balls 1 to 23. The last argument
// makes the name part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Ranges, DrawRangeTest,
                         ::testing::Values(Range{"common", [](ItemSelectionManager& m) { m.CommonBallButtonPressed(); }, 1, 8},
                                           Range{"special", [](ItemSelectionManager& m) { m.SpecialBallButtonPressed(); }, 8, 16},
                                           Range{"rare", [](ItemSelectionManager& m) { m.RareBallButtonPressed(); }, 16, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BallShopTest, ADrawOverAFullyOwnedRangeEndsAtOnceChargesNothingAndSaysSo) {
    buildShop();
    // Owning the balls 1 to 7 fills the common range, so the draw has no candidate left.
    for (int i = 1; i < 8; ++i) prefs().SetInt("Ball" + std::to_string(i), 1);
    manager->CommonBallButtonPressed();
    CoinLedger::Credit("test", 1000);
    manager->UnlockRandom();
    EXPECT_FALSE(manager->IsDrawing());
    EXPECT_EQ(balance(), 1000);
    EXPECT_EQ(manager->messageText->text, "Every ball of this range is already yours");
    // GaveReward looks at this static to see what the video was for; the value set here leads it
    // to the random draw and not to a single tile.
    MyConstants::whichReward = ItemSelectionManager::kUnlockBallRandomReward;
    manager->GaveReward();  // the free draw of a video
    EXPECT_FALSE(manager->IsDrawing());
    // Longer than a whole draw, so one that had started in spite of the checks would have changed
    // the ball by now.
    engine.StepSeconds(3.0);
    EXPECT_EQ(prefs().GetInt("CurrentBall"), 0);
}

TEST_F(BallShopTest, ADrawThatRunsOutOfBallsWhileItRunsStopsWithoutLooping) {
    buildShop();
    // Leaves ball 7 as the only candidate of the range the manager starts with, since no range
    // button is pressed here.
    for (int i = 1; i < 7; ++i) prefs().SetInt("Ball" + std::to_string(i), 1);
    CoinLedger::Credit("test", manager->randomPrice);
    manager->UnlockRandom();
    engine.StepSeconds(0.2);
    // Takes the last candidate away between two steps. A step that went on picking until it hit a
    // ball not yet owned would never return, so the draw has to notice the empty range and end.
    prefs().SetInt("Ball7", 1);  // bought meanwhile
    engine.StepSeconds(3.0);
    EXPECT_FALSE(manager->IsDrawing());
}

}  // namespace
