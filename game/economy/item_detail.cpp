/*
 * Runs one ball tile from locked to in use: it loads the ball's terms, shows the buttons that fit
 * its state and carries out the purchase. SetUp has to come before CheckUnlocking, which chooses
 * the buttons from ownership, the unlock way and the saved current ball. Coins, videos and the
 * store all end in UnlockedForUser, which records ownership and then selects the ball. Selecting
 * goes through ItemSelectionManager, which holds the tapped index, refreshes the tiles and puts
 * the ball in use.
 */
#include "game/economy/item_detail.h"

#include <cstdio>
#include <string>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/analytics/analytics_manager.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/ui_manager.h"
#include "game/economy/item_selection_manager.h"
#include "game/economy/purchaser.h"
#include "game/economy/shop_common.h"
#include "game/economy/store_sheet_overlay.h"
#include "game/play/ball_skins.h"

namespace {

// Two decimals are always written, so 1.5 becomes "$1.50". snprintf cuts the text to fit the 32
// bytes, terminator included.
std::string priceLabel(float price) {
    char text[32];
    std::snprintf(text, sizeof text, "$%.2f", static_cast<double>(price));
    return text;
}

}  // namespace

void ItemDetail::SetUp(int index) {
    const auto& look = game::play::BallSkins::Default().at(index);
    ballIndex = game::play::BallSkins::validIndex(index) ? index : 0;
    // A plain cast, so the catalogue's unlock values have to keep the same numbers as InfoManager.
    unlockType = static_cast<InfoManager>(look.unlock);
    priceToUnlock = look.price;
    totalAdToWatch = look.ads;
    inappPrice = look.inappPrice;
    itemSprite = shop::BallPicture(ballIndex);
}

void ItemDetail::Start() {
    // A second Start must not add the listeners again, or one tap would count as two. A copied
    // tile begins with the flag off and so wires its own buttons.
    if (listenersAdded_.on) return;
    listenersAdded_.on = true;
    // The listeners hold a Ref and test it, so a tap that arrives after the tile is gone does
    // nothing.
    engine::Ref<ItemDetail> self(this);
    if (auto* own = GetComponent<engine::ui::Button>())
        own->onClick.AddListener([self] {
            if (self) self->ShowCurrentBall();
        });
    if (selectItemButton)
        selectItemButton->onClick.AddListener([self] {
            if (self) self->SelectButtonPressed();
        });
}

void ItemDetail::OnEnable() {
    // The large preview can be shared by the tiles, so a tile writes to it here only when its ball
    // is the one in use.
    if (currentBall() == ballIndex && itemImage) itemImage->sprite = itemSprite;
    CheckUnlocking();
}

int ItemDetail::currentBall() const { return engine().prefs().GetInt(MyConstants::kCurrentBallKey); }
bool ItemDetail::owned() const { return shop::Owned(ballIndex); }

void ItemDetail::showBuyButtons(bool buy, bool ad, bool inapp) {
    shop::Show(buyPriceButton, buy);
    shop::Show(watchAdButton, ad);
    shop::Show(inAppsButton, inapp);
}

// Redraws the tile from stored state and changes none of it, so it can be called as often as
// needed. An owned ball shows either the select button or the selected mark; a locked one shows
// the one purchase button that fits its unlock way.
void ItemDetail::CheckUnlocking() {
    if (owned()) {
        showBuyButtons(false, false, false);
        shop::Show(lockImage, false);
        const bool inUse = currentBall() == ballIndex;
        shop::Show(selectItemButton, !inUse);
        shop::Show(selectedItemButton, inUse);
        if (inUse && itemImage) itemImage->sprite = itemSprite;
    } else {
        switch (unlockType) {
            case byInapp:
                showBuyButtons(false, false, true);
                shop::SetText(inAppsPriceText, priceLabel(inappPrice));
                shop::Show(lockImage, true);
                break;
            case byWatchAd:
                showBuyButtons(false, true, false);
                shop::Show(lockImage, true);
                UpdateText();
                break;
            case byPrice:
                showBuyButtons(true, false, false);
                shop::SetText(priceText, std::to_string(priceToUnlock));
                shop::Show(lockImage, true);
                break;
            case unlocked: showBuyButtons(false, false, false); break;
        }
        shop::Show(selectItemButton, false);
        shop::Show(selectedItemButton, false);
    }
    // The border follows the ball last tapped, which can differ from the ball in use while a
    // locked one is being previewed.
    const ItemSelectionManager* manager = ItemSelectionManager::instance.get();
    shop::Show(borderImage, manager && manager->selectedBallIndex == ballIndex);
    if (buttonItemImage) buttonItemImage->sprite = itemSprite;
}

void ItemDetail::UpdateText() {
    const int watched = engine().prefs().GetInt(kAdCounterPrefix + std::to_string(ballIndex));
    shop::SetText(watchAdCounterText, std::to_string(watched) + "/" + std::to_string(totalAdToWatch));
}

void ItemDetail::ShowCurrentBall() {
    ItemSelectionManager* manager = ItemSelectionManager::Instance();
    // Set before the refresh, because CheckUnlocking compares this index to decide which tile has
    // the border.
    manager->selectedBallIndex = ballIndex;
    manager->CheckAllItemsUI();
    if (itemImage) itemImage->sprite = itemSprite;
    if (!owned()) {
        if (unlockType == byPrice) {
            BuyItem();
        } else if (unlockType == byWatchAd) {
            // The first tap previews; every later tap asks for a video.
            if (++clickCount >= 2) {
                clickCount = 1;
                WatchAd();
            }
        }
        return;
    }
    manager->CheckAllItemsUI();
    manager->ChangeTexture(ballIndex);
}

void ItemDetail::SelectButtonPressed() {
    ItemSelectionManager* manager = ItemSelectionManager::Instance();
    manager->CheckAllItemsUI();
    ShowCurrentBall();
    manager->ChangeTexture(ballIndex);
}

void ItemDetail::BuyItem() {
    ItemSelectionManager* manager = ItemSelectionManager::Instance();
    // The price is passed negated because the manager treats a negative amount as a charge: a
    // price of 300 goes in as -300. On refusal nothing is unlocked and the insufficient-coins
    // panel opens instead.
    if (!manager->DeductTotalCoins(-priceToUnlock, shop::kBuyBall)) {
        UI_Manager::Hide(panels::kBottomBarPanel);
        shop::Show(manager->insufficientCoinsPanel, true);
        shop::Show(manager->notnow, true);
        return;
    }
    UnlockedForUser();
}

void ItemDetail::WatchAd() {
    // The ad request carries just a reward name, so the tile it is meant for is recorded in shared
    // state first.
    MyConstants::currentSelectedGameobject = gameObject();
    shop::AskRewardedAd(kUnlockBallReward);
}

// The count is stored per ball, under a key such as "BallAdCounter5", so it outlasts the tile
// object. With a total of 3, the first two rewards just move the label to 1/3 and 2/3, and the
// third unlocks the ball.
void ItemDetail::GaveReward() {
    const std::string key = kAdCounterPrefix + std::to_string(ballIndex);
    const int watched = engine().prefs().GetInt(key) + 1;
    engine().prefs().SetInt(key, watched);
    UpdateText();
    if (watched == totalAdToWatch) UnlockedForUser();
}

void ItemDetail::UnlockedForUser() {
    // Ownership must be recorded first: SelectButtonPressed goes through ShowCurrentBall, which
    // would take a ball that is still locked back to BuyItem and charge for it again.
    shop::SetOwned(ballIndex);
    AnalyticsManager::Instance()->LevelsAnalytics("Ball", ballIndex, AnalyticsManager::ballUnlocked);
    CheckUnlocking();
    SelectButtonPressed();
}

void ItemDetail::Purchasing() {
    Purchaser* purchaser = Purchaser::Instance.get();
    if (!purchaser) {
        StoreSheetOverlay::Notice("The store is not available");
        return;
    }
    engine::Ref<ItemDetail> self(this);
    purchaser->BuyProductID(kInappProduct, [self] {
        if (self) self->UnlockedForUser();
    });
}

void ItemDetail::reflect(engine::Reflector<ItemDetail>& r) {
    r.field("unlockType", &ItemDetail::unlockType)
        .field("priceToUnlock", &ItemDetail::priceToUnlock)
        .field("totalAdToWatch", &ItemDetail::totalAdToWatch)
        .field("inappPrice", &ItemDetail::inappPrice)
        .field("ballIndex", &ItemDetail::ballIndex)
        .field("buyPriceButton", &ItemDetail::buyPriceButton)
        .field("priceText", &ItemDetail::priceText)
        .field("watchAdButton", &ItemDetail::watchAdButton)
        .field("watchAdCounterText", &ItemDetail::watchAdCounterText)
        .field("inAppsButton", &ItemDetail::inAppsButton)
        .field("inAppsPriceText", &ItemDetail::inAppsPriceText)
        .field("selectItemButton", &ItemDetail::selectItemButton)
        .field("selectedItemButton", &ItemDetail::selectedItemButton)
        .field("lockImage", &ItemDetail::lockImage)
        .field("borderImage", &ItemDetail::borderImage)
        .field("itemImage", &ItemDetail::itemImage)
        .field("buttonItemImage", &ItemDetail::buttonItemImage)
        .field("clickCount", &ItemDetail::clickCount)
        .method("SetUp", &ItemDetail::SetUp)
        .method("CheckUnlocking", &ItemDetail::CheckUnlocking)
        .method("UpdateText", &ItemDetail::UpdateText)
        .method("ShowCurrentBall", &ItemDetail::ShowCurrentBall)
        .method("SelectButtonPressed", &ItemDetail::SelectButtonPressed)
        .method("BuyItem", &ItemDetail::BuyItem)
        .method("WatchAd", &ItemDetail::WatchAd)
        .method("GaveReward", &ItemDetail::GaveReward)
        .method("UnlockedForUser", &ItemDetail::UnlockedForUser)
        .method("Purchasing", &ItemDetail::Purchasing)
        .method("ClickCountSetter", &ItemDetail::ClickCountSetter);
}
