/*
 * Runs a carousel in which counter picks one ball, and the price, ad progress, buttons and
 * movement follow from it. Awake fills the price and ad tables, and Start writes missing
 * preferences before drawing the labels and buttons from them. Next and Back schedule a delayed
 * step that changes counter, shows the new ball and redraws, while Update eases the balls towards
 * their places. A ball becomes owned by paying coins or by collecting enough rewarded videos, and
 * both ways end in shop::SetOwned.
 */
#include "game/economy/ball_selection_manager.h"

#include <algorithm>

#include "engine/object/reflector.h"
#include "engine/object/transform.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/coin_ledger.h"
#include "game/economy/shop_common.h"
#include "game/play/ball_skins.h"
#include "game/core/stored_values.h"

void BallSelectionManager::Awake() {
    const auto& skins = game::play::BallSkins::Default().skins();
    // A table that already has entries is kept. When it is built from the catalogue, a price of 0
    // or less becomes 1000.
    if (ballsPrices.empty())
        for (const auto& skin : skins) ballsPrices.push_back(skin.price > 0 ? skin.price : 1000);
    if (rewardedIndex.empty())
        for (const auto& skin : skins) rewardedIndex.push_back(skin.ads > 0 ? skin.ads : kDefaultAds);
    // One index reads both tables, so they must be equally long: with 24 prices and 20 ad counts,
    // four defaults are appended, and surplus counts are cut off.
    rewardedIndex.resize(ballsPrices.size(), kDefaultAds);
}

void BallSelectionManager::Start() {
    auto& prefs = engine().prefs();
    for (int i = 0; i < static_cast<int>(rewardedIndex.size()); ++i)
        if (!prefs.HasKey(adKey(i))) prefs.SetInt(adKey(i), 0);
    // Ball 0 is granted on each start, so there is always one to select; the loop below begins at
    // 1 for that reason and leaves stored ownership alone.
    shop::SetOwned(0);
    for (int i = 1; i < ballCount(); ++i)
        if (!prefs.HasKey(shop::BallKey(i))) prefs.SetInt(shop::BallKey(i), 0);
    if (!prefs.HasKey(kSelectedBallKey)) prefs.SetInt(kSelectedBallKey, 0);
    labels();
    buttons();
}

void BallSelectionManager::OnEnable() { showBall(0); }

void BallSelectionManager::showBall(int index) {
    // The list of ball objects can be shorter than the price table, so an index without an object
    // is ignored.
    if (index >= 0 && index < static_cast<int>(balls.size())) shop::Show(balls[static_cast<std::size_t>(index)], true);
}

void BallSelectionManager::labels() {
    // counter is also a reflected field and can be set from outside, so it is checked before it
    // indexes the tables.
    if (counter < 0 || counter >= ballCount()) return;
    shop::SetText(pricetext, std::to_string(ballsPrices[static_cast<std::size_t>(counter)]));
    shop::SetText(rewardedText, std::to_string(engine().prefs().GetInt(adKey(counter))) + "/" +
                                    std::to_string(rewardedIndex[static_cast<std::size_t>(counter)]));
}

void BallSelectionManager::buttons() {
    // An owned ball shows one of the two select buttons, depending on the stored choice; a ball
    // not yet owned offers both ways to get it.
    if (shop::Owned(counter)) {
        const bool selected = engine().prefs().GetInt(kSelectedBallKey) == counter;
        shop::Show(SelectedButton, selected);
        shop::Show(selectButton, !selected);
        shop::Show(buyButton, false);
        shop::Show(watchAdButton, false);
    } else {
        shop::Show(SelectedButton, false);
        shop::Show(selectButton, false);
        shop::Show(buyButton, true);
        shop::Show(watchAdButton, true);
    }
}

void BallSelectionManager::Next() {
    // Dropping the pending call first turns quick taps into a single step, kStepDelay after the
    // last tap. A pending "back" is not cancelled.
    CancelInvoke("next");
    Invoke("next", kStepDelay, [this] { next(); });
}

void BallSelectionManager::Back() {
    CancelInvoke("back");
    Invoke("back", kStepDelay, [this] { back(); });
}

void BallSelectionManager::next() {
    if (counter + 1 >= ballCount()) return;
    // Remembers the direction for Update: after a step forward the ball left behind is counter - 1
    // and moves to the previous place, after a step back it is counter + 1 and moves to the next
    // place.
    lerp = true;
    // Tested before counter is raised: with 5 balls and counter 3, 3 + 2 equals 5, so this step
    // lands on the last ball, 4, and the forward button goes.
    if (counter + 2 == ballCount()) shop::Show(forward, false);
    shop::Show(backward, true);
    ++counter;
    showBall(counter);
    labels();
    buttons();
}

void BallSelectionManager::back() {
    if (counter <= 0) return;
    lerp = false;
    // The mirror case: from 1 the step lands on ball 0, which has nothing before it.
    if (counter == 1) shop::Show(backward, false);
    shop::Show(forward, true);
    --counter;
    showBall(counter);
    labels();
    buttons();
}

void BallSelectionManager::moveTowards(int index, const engine::Ref<engine::GameObject>& place, float share) {
    if (index < 0 || index >= static_cast<int>(balls.size()) || !place || !balls[static_cast<std::size_t>(index)]) return;
    engine::Transform& ball = balls[static_cast<std::size_t>(index)]->transform();
    const glm::vec3 from = ball.localPosition();
    // Covers a share of the distance still left, so the ball slows as it arrives: with a share of
    // 0.25, a gap of 8 shrinks to 6, then 4.5.
    ball.setLocalPosition(from + (place->transform().localPosition() - from) * share);
}

void BallSelectionManager::Update() {
    // Capped at 1 so that a long frame lands on the place instead of passing it: 0.5 times a speed
    // of 4 would give 2.
    const float share = std::min(1.0f, engine().clock().deltaTime() * speed);
    moveTowards(counter, currentBallPosition, share);
    // At either end the neighbour's index can fall outside the list; moveTowards returns early for
    // it.
    if (lerp) moveTowards(counter - 1, previousBallPosition, share);
    else moveTowards(counter + 1, nextBallPosition, share);
}

void BallSelectionManager::Buy() {
    if (counter < 0 || counter >= ballCount()) return;
    // The charge must succeed before ownership is written; a refused one leaves the ball and the
    // buttons unchanged.
    if (!CoinLedger::Charge(shop::kCarouselBuy, ballsPrices[static_cast<std::size_t>(counter)])) return;
    shop::SetOwned(counter);
    buttons();
}

void BallSelectionManager::GaveRewardToUser() {
    if (counter < 0 || counter >= ballCount()) return;
    const int watched = game::AddToStoredCounter(engine().prefs(), adKey(counter), 1);
    // With 3 videos required, the first two calls move the label to "1/3" and "2/3", and the third
    // also grants the ball.
    if (watched == rewardedIndex[static_cast<std::size_t>(counter)]) {
        shop::SetOwned(counter);
        buttons();
    }
    labels();
}

void BallSelectionManager::Select() {
    shop::Show(selectButton, false);
    shop::Show(SelectedButton, true);
    // buttons() compares this stored index with counter, so the ball is still marked as selected
    // when the carousel comes back to it.
    engine().prefs().SetInt(kSelectedBallKey, counter);
}

void BallSelectionManager::reflect(engine::Reflector<BallSelectionManager>& r) {
    r.field("balls", &BallSelectionManager::balls)
        .field("ballsPrices", &BallSelectionManager::ballsPrices)
        .field("rewardedIndex", &BallSelectionManager::rewardedIndex)
        .field("counter", &BallSelectionManager::counter)
        .field("forward", &BallSelectionManager::forward)
        .field("backward", &BallSelectionManager::backward)
        .field("nextBallPosition", &BallSelectionManager::nextBallPosition)
        .field("previousBallPosition", &BallSelectionManager::previousBallPosition)
        .field("currentBallPosition", &BallSelectionManager::currentBallPosition)
        .field("lerp", &BallSelectionManager::lerp)
        .field("speed", &BallSelectionManager::speed)
        .field("pricetext", &BallSelectionManager::pricetext)
        .field("rewardedText", &BallSelectionManager::rewardedText)
        .field("whicPrefString", &BallSelectionManager::whicPrefString)
        .field("buyButton", &BallSelectionManager::buyButton)
        .field("watchAdButton", &BallSelectionManager::watchAdButton)
        .field("selectButton", &BallSelectionManager::selectButton)
        .field("SelectedButton", &BallSelectionManager::SelectedButton)
        .method("Next", &BallSelectionManager::Next)
        .method("Back", &BallSelectionManager::Back)
        .method("Buy", &BallSelectionManager::Buy)
        .method("Select", &BallSelectionManager::Select)
        .method("GaveRewardToUser", &BallSelectionManager::GaveRewardToUser);
}
