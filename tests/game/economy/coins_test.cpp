/*
 * Checks how coins enter and leave the balance kept in the preferences, and the effects that show
 * them flying. The fixture owns an engine that the tests move forward by hand, so a delay is
 * proved by stepping just short of its moment and then just past it. The ledger's list and the
 * controller's statics live outside that engine, which is why they are reset around each test. The
 * effect tests build their own small scene and count icons, copies and vibrations.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/object/world.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/haptic_feedback.h"
#include "game/core/my_constants.h"
#include "game/core/coin_ledger.h"
#include "game/economy/coins_collect_fx.h"
#include "game/economy/get_free_coins.h"
#include "game/ui_anim/royal_collecting_controller.h"

namespace {

class CoinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MyConstants::ResetToInitialValues();
        CoinLedger::ResetStatics();
        RoyalCollectingController::ResetStatics();
    }
    // The statics outlive the fixture, so they are cleared again for whatever test runs next in
    // the process. The call is virtual: for CoinEffectTest it runs that class's SetUp as well.
    void TearDown() override { SetUp(); }
    int balance() { return engine.prefs().GetInt(MyConstants::totalCoinsPref); }
    engine::Engine engine;
};

TEST_F(CoinsTest, ChargingExactlyTheBalanceLeavesZeroAndMoreIsRefusedUnwritten) {
    CoinLedger::Credit("test", 300);
    EXPECT_FALSE(CoinLedger::Charge("skip", 301));
    EXPECT_EQ(balance(), 300);
    EXPECT_TRUE(CoinLedger::Charge("skip", 300));
    EXPECT_EQ(balance(), 0);
    EXPECT_FALSE(CoinLedger::Charge("skip", -5)) << "a negative price is no credit";
    // Four calls leave two entries, the credit and the one charge that went through. A refused
    // charge is not booked.
    ASSERT_EQ(CoinLedger::recent().size(), 2u);
    EXPECT_EQ(CoinLedger::recent().back().feature, "skip");
    EXPECT_EQ(CoinLedger::recent().back().amount, -300);
    EXPECT_EQ(CoinLedger::recent().back().balanceAfter, 0);
}

TEST_F(CoinsTest, CreditsSaturateAtTheIntLimitInsteadOfWrapping) {
    // The balance starts 10 below the limit, so a credit of 100 has room for 10. The call returns
    // the new balance, not the amount added.
    engine.prefs().SetInt(MyConstants::totalCoinsPref, std::numeric_limits<int>::max() - 10);
    EXPECT_EQ(CoinLedger::Credit("wheel", 100), std::numeric_limits<int>::max());
    EXPECT_EQ(CoinLedger::recent().back().amount, 10) << "the entry books what was added";
    engine.prefs().SetInt(MyConstants::levelCompleteCounterPref, std::numeric_limits<int>::max());
    MyConstants::SetLevelCompleteCounter(MyConstants::levelCompleteCounterPref, 1);
    EXPECT_EQ(engine.prefs().GetInt(MyConstants::levelCompleteCounterPref), std::numeric_limits<int>::max());
}

TEST_F(CoinsTest, TheSharedOperationPassesThroughTheLedgerAndTheListStaysShort) {
    // This path names no feature, so its entry is booked under kUnnamed; the 40 coins show that it
    // still goes through the ledger.
    MyConstants::SetTotalScore(MyConstants::totalCoinsPref, 40);
    EXPECT_EQ(balance(), 40);
    EXPECT_EQ(CoinLedger::recent().back().feature, CoinLedger::kUnnamed);
    // Fifty credits of 1 on top of 40 make 90. Older entries drop out, but the newest stays at the
    // back with the right balance.
    for (int i = 0; i < 50; ++i) CoinLedger::Credit("many", 1);
    EXPECT_EQ(CoinLedger::recent().size(), CoinLedger::kKeptEntries);
    EXPECT_EQ(CoinLedger::recent().back().balanceAfter, 90);
    const engine::TypeInfo* listed = engine::StaticRegistry::instance().find("CoinLedger");
    // The registry is one instance for the process, so the class is registered here only when
    // nothing has done so yet.
    if (!listed) {
        MyConstants::RegisterStatics();
        listed = engine::StaticRegistry::instance().find("CoinLedger");
    }
    ASSERT_NE(listed, nullptr);
    const engine::Json recent = listed->method("recent")->invoke(nullptr, engine::Json::array());
    EXPECT_EQ(recent.back()["balanceAfter"], 90);
}

TEST_F(CoinsTest, FreeCoinsAreCreditedTwoSecondsAfterTheRewardEachTime) {
    engine::GameObject* panel = engine.world().CreateObject("FreeCoinsPanel");
    auto* free = panel->AddComponent<GetFreeCoins>();
    // The panel hides itself after paying, so the second round has to show it again. Round 2
    // expects 100 at 1.9 s and 200 at 2.1 s, which proves that the delay restarts.
    for (int round = 1; round <= 2; ++round) {
        panel->SetActive(true);
        free->GaveReward();
        engine.StepSeconds(1.9);
        EXPECT_EQ(balance(), 100 * (round - 1));
        engine.StepSeconds(0.2);
        EXPECT_EQ(balance(), 100 * round);
        EXPECT_FALSE(panel->activeSelf());
    }
}

class CoinEffectTest : public CoinsTest {
protected:
    void SetUp() override {
        CoinsTest::SetUp();
        engine.world().CreateObject("Haptics")->AddComponent<HapticFeedback>();
        effect = engine.world().CreateObject("Effect")->AddComponent<RoyalCollectingController>();
        effect->popPosition = engine.world().CreateObject("Pop");
        effect->itemDisplayer = engine.world().CreateObject("Display");
        effect->itemDisplayer->transform().setPosition({300.0f, 800.0f, 0.0f});
        // Seconds between two icons: ten of them need about 0.5 s.
        effect->emissionRate = 0.05f;
    }
    // A running total for the engine's whole life, so later checks in a test include the earlier
    // vibrations.
    std::size_t haptics() { return engine.platform().haptics().size(); }
    RoyalCollectingController* effect = nullptr;
};

TEST_F(CoinEffectTest, TenIconsAtFiveHundredthsTakeHalfASecondAndZeroEmitsNothing) {
    effect->CollectItemByRewardedAd(0);
    engine.StepSeconds(0.1);
    EXPECT_EQ(effect->emittedCount, 0);
    effect->CollectItemByRewardedAd(10);
    engine.StepSeconds(0.2);
    // About four icons are due after 0.2 s; the range from 3 to 6 leaves room for frame rounding.
    EXPECT_GT(effect->emittedCount, 2);
    EXPECT_LT(effect->emittedCount, 7);
    engine.StepSeconds(0.3);
    EXPECT_EQ(effect->emittedCount, 10);
    EXPECT_EQ(effect->_itemList.size(), 10u);
}

TEST_F(CoinEffectTest, IconsAreDrawnCoinsThatArriveAtTheDisplay) {
    effect->_playSoundMode = RoyalCollectingAnimation::None;
    effect->CollectItem(1);
    engine.StepFrames(1);
    RoyalCollectingAnimation* icon = effect->_itemList.at(0).get();
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->_image);
    EXPECT_EQ(std::string(icon->_image->sprite.name.view()), "coin");
    engine.StepSeconds(0.3);
    EXPECT_TRUE(icon->_animationRunning);
    engine.StepSeconds(1.2);
    EXPECT_FALSE(icon->_animationRunning);
    EXPECT_NEAR(icon->transform().position().x, 300.0f, 1.0f);
    EXPECT_NEAR(icon->transform().position().y, 800.0f, 1.0f);
    engine.StepSeconds(1.0);
    // The list keeps its slot, which tests false once the icon is destroyed. Ask the list here,
    // not the raw icon pointer taken earlier.
    EXPECT_FALSE(effect->_itemList.at(0)) << "gone 2.2 s after it was made";
    EXPECT_EQ(haptics(), 0u) << "no vibration in None mode";
}

TEST_F(CoinEffectTest, VibrationComesOncePerIconAtTheStartOrAtTheArrival) {
    effect->_playSoundMode = RoyalCollectingAnimation::Start_Beginning;
    effect->CollectItem(3);
    engine.StepSeconds(0.4);
    EXPECT_EQ(haptics(), 3u);
    engine.StepSeconds(2.0);
    EXPECT_EQ(haptics(), 3u);
    effect->_playSoundMode = RoyalCollectingAnimation::End_The_Collect;
    effect->CollectItem(2);
    engine.StepSeconds(0.4);
    EXPECT_EQ(haptics(), 3u);
    engine.StepSeconds(1.5);
    // The three vibrations of the first batch plus two arrivals; at 0.4 s the second batch had
    // added none.
    EXPECT_EQ(haptics(), 5u);
}

TEST_F(CoinsTest, ACoinBurstSpawnsAmountPlusOneCopiesThatLastTimePlusHalfASecond) {
    engine::GameObject* holder = engine.world().CreateObject("Fx");
    auto* fx = holder->AddComponent<CoinsCollectFx>();
    engine::GameObject* coin = engine.world().CreateObject("CoinTemplate");
    coin->SetActive(false);
    engine::GameObject* parent = engine.world().CreateObject("Flying");
    fx->coin = coin;
    fx->parent = parent;
    fx->origins = {engine.world().CreateObject("Origin")};
    fx->amount = 0;
    fx->ButtonPressed(0);
    engine.StepSeconds(0.5);
    EXPECT_EQ(parent->childCount(), 1u);
    engine.StepSeconds(1.0);
    EXPECT_EQ(parent->childCount(), 0u);
    fx->amount = 10;
    fx->ButtonPressed(0);
    engine.StepSeconds(0.95);
    // Copies appear at 0, 0.2, 0.4, 0.6 and 0.8 s, and the first would go at 1.0 s, so 0.95 s sees
    // five. The eleventh comes at 2.0 s and is gone by 3.0 s.
    EXPECT_EQ(parent->childCount(), 5u) << "0.2 s apart, each gone 1.0 s after it appeared";
    engine.StepSeconds(3.0);
    EXPECT_EQ(parent->childCount(), 0u);
}

}  // namespace
