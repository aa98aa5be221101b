/*
 * Runs the ball roulette: a highlight jumps between the balls for a set time, then one unowned
 * ball is awarded, for coins or after a video. Both entry points go through startRoulette, which
 * schedules the repeating RandomGenerator and one delayed finish; the finish draws the prize and
 * hands it to award. RandBonusList is the working record, where slot i holds i once ball i is won,
 * and the preferences keep the same facts between showings. The running RandomGenerator invoke
 * also serves as the "spinning" flag, so each way out of a finish has to cancel it.
 */
#include "game/economy/unlock_the_ball.h"

#include <algorithm>

#include "engine/object/reflector.h"
#include "engine/platform/random.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/core/coin_ledger.h"
#include "game/economy/shop_common.h"
#include "game/economy/store_sheet_overlay.h"

namespace {

std::string key(const char* prefix, int i) { return prefix + std::to_string(i); }

}  // namespace

void UnlockTheBall::Awake() {
    // Filled only when empty, so a list that is already set is kept and a repeated Awake adds no
    // duplicates.
    if (colorBallSprites.empty())
        for (int i = 0; i < kBalls; ++i) colorBallSprites.push_back(shop::BallPicture(i));
}

void UnlockTheBall::OnEnable() {
    // Must come before drawButtons and the highlights, which address a ball's children by
    // position.
    for (const auto& ball : totalBall) shop::EmptyLabelLast(ball.get());
    auto& prefs = engine().prefs();
    for (int i = 0; i < static_cast<int>(RandBonusList.size()); ++i) {
        // Defaults are written only for missing keys, so earlier wins survive. The two index
        // records start at -1 because 0 is itself a ball index.
        if (!prefs.HasKey(key(kUnlockBallPrefix, i))) prefs.SetInt(key(kUnlockBallPrefix, i), 0);
        if (!prefs.HasKey(key(kBallsUnlockedPrefix, i))) prefs.SetInt(key(kBallsUnlockedPrefix, i), -1);
        if (!prefs.HasKey(key(kBallsUnlockRecordPrefix, i))) prefs.SetInt(key(kBallsUnlockRecordPrefix, i), -1);
    }
    drawButtons();
    refreshCoins();
    // Loads wins from slot 1 on, after the defaults above, so a ball never won reads as -1. Slot 0
    // keeps the value the list already has.
    for (std::size_t i = 1; i < RandBonusList.size(); ++i)
        RandBonusList[i] = prefs.GetInt(key(kBallsUnlockedPrefix, static_cast<int>(i)));
    setButtons(prefs.GetInt(MyConstants::kTotalUnlockKey) != kLockAtTotalUnlock);
}

// Child 3 is shown for a ball not yet won, children 1 and 2 for a won one, and only a won ball's
// button can be pressed. Ball 0 is left as it is.
void UnlockTheBall::drawButtons() {
    for (int i = 1; i < kBalls && i < static_cast<int>(totalBall.size()); ++i) {
        const engine::GameObject* ball = totalBall[static_cast<std::size_t>(i)].get();
        const bool won = engine().prefs().GetInt(key(kUnlockBallPrefix, i)) == 1;
        shop::ShowChild(ball, 3, !won);
        shop::ShowChild(ball, 2, won);
        shop::ShowChild(ball, 1, won);
        if (ball)
            if (auto* button = ball->GetComponent<engine::ui::Button>()) button->interactable = won;
    }
}

void UnlockTheBall::setButtons(bool clickable) {
    shop::SetInteractable(BuyButton, clickable);
    shop::SetInteractable(watchAdButton, clickable);
}

// Child 0 is the highlight. An index outside the list is ignored, so callers may pass
// previousValue unchecked.
void UnlockTheBall::showHighlight(int index, bool on) {
    if (index >= 0 && index < static_cast<int>(totalBall.size())) shop::ShowChild(totalBall[static_cast<std::size_t>(index)].get(), 0, on);
}

// Searches for the value i instead of looking at slot i: {0, -1, 2} lacks 1, so a ball is left.
// Uses the same test as drawIndex, so the two agree.
bool UnlockTheBall::AnyBallLeft() const {
    for (int i = 0; i < static_cast<int>(RandBonusList.size()); ++i)
        if (std::find(RandBonusList.begin(), RandBonusList.end(), i) == RandBonusList.end()) return true;
    return false;
}

// The name must stay the one startRoulette passes to InvokeRepeating, or a second spin could start
// during the first.
bool UnlockTheBall::IsSpinning() const { return IsInvoking("RandomGenerator"); }

void UnlockTheBall::nothingLeft() {
    shop::SetText(messageText, "Every ball is already yours");
    StoreSheetOverlay::Notice("Every ball of the roulette is already yours");
    setButtons(false);
}

void UnlockTheBall::CallingRandupperFunc() {
    if (IsSpinning()) return;
    if (!AnyBallLeft()) return nothingLeft();
    // Only a check; no coins are taken until BuyBall runs at the end of the spin.
    if (!CoinLedger::CanAfford(RandomPriceValue)) {
        shop::Show(storePanel, true);
        setButtons(true);
        return;
    }
    startRoulette(true);
}

// No balance check here, because this path ends in BuyBallFuncByAd, which charges nothing.
void UnlockTheBall::GenerateRandomBallByWatchAd() {
    if (IsSpinning()) return;
    if (!AnyBallLeft()) return nothingLeft();
    startRoulette(false);
}

void UnlockTheBall::startRoulette(bool paid) {
    // The last prize keeps its highlight and need not equal previousValue, so balls 1 and up are
    // all cleared. The separate call below also covers a previousValue of 0.
    for (int i = 1; i < kBalls; ++i) showHighlight(i, false);
    setButtons(false);
    showHighlight(previousValue, false);
    const char* finish = paid ? "BuyBallFunc" : "BuyBallFuncByAd";
    // Drops a finish left over from an earlier spin, so that one spin cannot award two balls.
    CancelInvoke("BuyBallFunc");
    CancelInvoke("BuyBallFuncByAd");
    InvokeRepeating("RandomGenerator", kRouletteStart, kRouletteStep, [this] { RandomGenerator(); });
    if (paid) Invoke(finish, kRouletteLength, [this] { BuyBall(); });
    else Invoke(finish, kRouletteLength, [this] { BuyBallFuncByAd(); });
}

// Display only: the ball lit here has no influence on the prize, which drawIndex picks separately.
// Drawing the same ball twice leaves the highlight where it is.
void UnlockTheBall::RandomGenerator() {
    const int a = engine().random().Range(1, kBalls);
    if (a != previousValue) {
        showHighlight(previousValue, false);
        showHighlight(a, true);
    }
    previousValue = a;
}

// Collects the missing indices and picks one evenly. With {0, -1, 2, -1} the free list is {1, 3};
// Range(0, 2) yields 0 or 1, hence ball 1 or 3. Returns -1 when nothing is free, which callers
// must test before using it as an index.
int UnlockTheBall::drawIndex() {
    std::vector<int> free;
    for (int i = 0; i < static_cast<int>(RandBonusList.size()); ++i)
        if (std::find(RandBonusList.begin(), RandBonusList.end(), i) == RandBonusList.end()) free.push_back(i);
    if (free.empty()) return -1;
    return free[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(free.size())))];
}

void UnlockTheBall::BuyBall() {
    if (count >= kBalls) {
        CancelInvoke("RandomGenerator");
        setButtons(false);
        return;
    }
    const int index = drawIndex();
    if (index < 0) {
        CancelInvoke("RandomGenerator");
        return nothingLeft();
    }
    // Charged only after a prize is known to exist, so no coins go for nothing. The balance may
    // have dropped since the spin began; a refused charge ends the spin with the store panel and
    // no ball.
    if (!CoinLedger::Charge(shop::kRouletteBuy, RandomPriceValue)) {
        CancelInvoke("RandomGenerator");
        shop::Show(storePanel, true);
        setButtons(true);
        showHighlight(index, false);
        return;
    }
    award(index);
}

void UnlockTheBall::BuyBallFuncByAd() {
    // The same limit as in BuyBall: for integers, count > kBalls - 1 equals count >= kBalls.
    if (count > kBalls - 1) {
        CancelInvoke("RandomGenerator");
        setButtons(false);
        return;
    }
    const int index = drawIndex();
    if (index < 0) {
        CancelInvoke("RandomGenerator");
        return nothingLeft();
    }
    award(index);
}

void UnlockTheBall::award(int index) {
    auto& prefs = engine().prefs();
    // Recorded in the list at once, so the next drawIndex leaves this ball out. The index must be
    // a valid slot, as drawIndex returns it.
    RandBonusList[static_cast<std::size_t>(index)] = index;
    // Two records with different readers: this flag drives drawButtons, while the index on the
    // next line refills RandBonusList in OnEnable.
    prefs.SetInt(key(kUnlockBallPrefix, index), 1);
    prefs.SetInt(key(kBallsUnlockedPrefix, index), index);
    showHighlight(index, true);
    CancelInvoke("RandomGenerator");
    // The jumping highlight usually stopped on another ball; if it stopped on the prize it has to
    // stay lit.
    if (previousValue != index) showHighlight(previousValue, false);
    ++count;
    setButtons(true);
    if (gotBallImage && index < static_cast<int>(colorBallSprites.size()))
        gotBallImage->sprite = colorBallSprites[static_cast<std::size_t>(index)];
    shop::Show(ballGotPanel, true);
    prefs.SetInt(key(kBallsUnlockRecordPrefix, index), index);
    // Needs the flag stored above, or the new ball would still be drawn as not won.
    drawButtons();
    refreshCoins();
    shop::AddTotalUnlock();
}

// Copies the picture from child 2, the same child drawButtons reveals for a won ball, and stores
// the index as the current ball. Ownership is not tested here; that rests on drawButtons disabling
// the buttons of balls not won.
void UnlockTheBall::selectedBall(int index) {
    if (index < 0 || index >= static_cast<int>(totalBall.size())) return;
    if (Selected)
        if (engine::GameObject* look = shop::Child(totalBall[static_cast<std::size_t>(index)].get(), 2))
            if (auto* picture = look->GetComponent<engine::ui::Image>()) Selected->sprite = picture->sprite;
    engine().prefs().SetInt(MyConstants::kCurrentBallKey, index);
}

void UnlockTheBall::refreshCoins() { shop::SetText(totalCoins, std::to_string(CoinLedger::Balance())); }

void UnlockTheBall::reflect(engine::Reflector<UnlockTheBall>& r) {
    r.field("totalBall", &UnlockTheBall::totalBall)
        .field("RandomPriceValue", &UnlockTheBall::RandomPriceValue)
        .field("gotBallImage", &UnlockTheBall::gotBallImage)
        .field("Selected", &UnlockTheBall::Selected)
        .field("totalCoins", &UnlockTheBall::totalCoins)
        .field("messageText", &UnlockTheBall::messageText)
        .field("insufficientCoins", &UnlockTheBall::insufficientCoins)
        .field("rewardPanelByCoinsAd", &UnlockTheBall::rewardPanelByCoinsAd)
        .field("storePanel", &UnlockTheBall::storePanel)
        .field("notAvailableAd", &UnlockTheBall::notAvailableAd)
        .field("ballGotPanel", &UnlockTheBall::ballGotPanel)
        .field("BuyButton", &UnlockTheBall::BuyButton)
        .field("watchAdButton", &UnlockTheBall::watchAdButton)
        .field("RandBonusList", &UnlockTheBall::RandBonusList)
        .field("count", &UnlockTheBall::count)
        .field("previousValue", &UnlockTheBall::previousValue)
        .field("isComplete", &UnlockTheBall::isComplete)
        .method("CallingRandupperFunc", &UnlockTheBall::CallingRandupperFunc)
        .method("GenerateRandomBallByWatchAd", &UnlockTheBall::GenerateRandomBallByWatchAd)
        .method("selectedBall", &UnlockTheBall::selectedBall)
        .method("ballButtonPressed", &UnlockTheBall::ballButtonPressed)
        .method("Cancel", &UnlockTheBall::Cancel)
        .method("AnyBallLeft", &UnlockTheBall::AnyBallLeft);
}
