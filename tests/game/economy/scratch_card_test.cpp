/*
 * Builds a scratch panel in code and drives it by showing and hiding it, by pointer events and by
 * direct calls. Showing the panel draws a card into rand, 0 for coins and 1 for the ball, so a
 * test that needs a certain card sets rand after activation. Stamps add up in the layer's count,
 * and passing totalNumberOfChild gives the gift.
 */
#include <gtest/gtest.h>

#include "engine/input/input_module.h"
#include "game/economy/reward_balls.h"
#include "game/economy/scratch_system.h"
#include "rewards_fixture.h"

namespace {

class ScratchCardTest : public RewardsFixture {
protected:
    // The panel is built hidden and the caller activates it, so the handler's references are
    // filled in before it is first shown. The layer member then points into the newest panel.
    ScratchSystemHandler& card() {
        engine::GameObject* panel = hidden(registry->gameObject(), "Scratcher");
        auto* h = panel->AddComponent<ScratchSystemHandler>();
        h->scratchCard = {engine::Ref<engine::GameObject>(child(panel, "CoinCard")),
                          engine::Ref<engine::GameObject>(child(panel, "BallCard"))};
        h->backButton = hidden(panel, "Back");
        h->watchAdPanel = hidden(panel, "WatchAd");
        h->noThanksButton = hidden(panel, "NoThanks");
        h->handImage = hidden(panel, "Hand");
        layer = child(panel, "Layer")->AddComponent<ScratchSystem>();
        layer->totalNumberOfChild = 5;
        h->scratchLayer = layer;
        return *h;
    }
    void pointer(engine::PointerKind kind) {
        // The event is only queued here; the frame stepped next lets it be handled before the test
        // reads any state.
        engine::InputModule::of(engine)->QueuePointer(kind, 100, 100);
        engine.StepFrames(1);
    }
    ScratchSystem* layer = nullptr;
};

TEST_F(ScratchCardTest, TheBallCardCanComeOnlyOnTheFirstVisit) {
    int ballCards = 0;
    for (int visit = 0; visit < 60; ++visit) {
        // Zero makes this pass a first visit again, whatever the pass before it stored.
        prefs().SetInt(MyConstants::scratchPref, 0);
        ScratchSystemHandler& h = card();
        h.gameObject()->SetActive(true);
        ballCards += h.rand == 1;
        h.gameObject()->SetActive(false);
        h.gameObject()->SetActive(true);
        EXPECT_EQ(h.rand, 0) << "a later visit draws the coin card";
        EXPECT_TRUE(h.scratchCard[0]->activeSelf());
        EXPECT_FALSE(h.scratchCard[1]->activeSelf());
        EXPECT_FALSE(h.isScratchAvailable) << "until the video";
        EXPECT_TRUE(h.watchAdPanel->activeSelf());
        h.GaveRewardToUser();
        EXPECT_TRUE(h.isScratchAvailable);
        engine.world().Destroy(h.gameObject(), 0.0f);
        engine.StepFrames(1);
    }
    // An even draw would give about 30 ball cards in 60 visits. The accepted range of 11 to 49 is
    // wide enough that chance hardly ever fails the test.
    EXPECT_GT(ballCards, 10) << "the first visit draws either card";
    EXPECT_LT(ballCards, 50);
}

TEST_F(ScratchCardTest, AFingerHeldStillStampsEveryFrameAndTheCardPaysOnceAfterTotalPlusOne) {
    ScratchSystemHandler& h = card();
    h.gameObject()->SetActive(true);
    // Activation has already drawn a card, so the coin card is forced afterwards.
    h.rand = 0;
    h.scratchCard[0]->SetActive(true);
    pointer(engine::PointerKind::Down);
    EXPECT_EQ(layer->count, 0) << "the first stamp comes the frame after the press";
    EXPECT_FALSE(h.handImage->activeSelf());
    // The press frame made no stamp, so five more frames give a count of exactly 5. The limit must
    // be passed, not just reached, so the sixth frame pays.
    for (int i = 0; i < 5; ++i) engine.StepFrames(1);
    EXPECT_EQ(layer->count, 5);
    EXPECT_EQ(coins(), 0) << "not more than totalNumberOfChild stamps yet";
    engine.StepFrames(1);
    EXPECT_EQ(coins(), ScratchSystemHandler::kCoinPrize);
    EXPECT_FALSE(layer->gameObject()->activeSelf());
    EXPECT_TRUE(h.backButton->activeSelf());
    h.GaveGift();
    EXPECT_EQ(coins(), ScratchSystemHandler::kCoinPrize) << "a second finish pays nothing";
    pointer(engine::PointerKind::Up);
}

TEST_F(ScratchCardTest, TheBallCardPutsBall17InUseAndReshowingTheCardStartsACleanLayer) {
    ScratchSystemHandler& h = card();
    h.gameObject()->SetActive(true);
    h.rand = 1;
    h.GaveGift();
    EXPECT_TRUE(reward_balls::Owned(17));
    EXPECT_EQ(prefs().GetInt(MyConstants::kCurrentBallKey), 17);
    EXPECT_EQ(coins(), 0);
    // A count left over from a half-scratched card; hiding the layer must clear it.
    layer->count = 3;
    layer->gameObject()->SetActive(false);
    EXPECT_EQ(layer->count, 0);
    h.gameObject()->SetActive(false);
    h.gameObject()->SetActive(true);
    EXPECT_TRUE(layer->gameObject()->activeSelf());
    EXPECT_FALSE(h.giftGiven);
}

TEST_F(ScratchCardTest, WithoutTheVideoNoStampIsMade) {
    // A stored 1 makes this a later visit, where scratching waits for the video.
    prefs().SetInt(MyConstants::scratchPref, 1);
    ScratchSystemHandler& h = card();
    h.gameObject()->SetActive(true);
    pointer(engine::PointerKind::Down);
    for (int i = 0; i < 10; ++i) engine.StepFrames(1);
    EXPECT_EQ(layer->count, 0);
    EXPECT_EQ(coins(), 0);
    pointer(engine::PointerKind::Up);
}

}  // namespace
