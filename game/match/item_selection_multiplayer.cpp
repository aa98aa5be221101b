/*
 * Lets the player pick a ball skin for a multiplayer match, with one skin sold for coins and
 * another earned by a rewarded video. Ownership is stored in the prefs as one number per skin. Buy
 * and RewardToUser end in the same three steps: apply the skin through the match's manager, record
 * it as owned and refresh the display.
 */
#include "game/match/item_selection_multiplayer.h"

#include "engine/object/reflector.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/core/my_constants.h"
#include "game/match/multiplayer_manager.h"

namespace {

void changeMaterial(int index) {
    // With no manager the change of skin is skipped, while the caller's other steps still run.
    if (MultiplayerManager* referee = MultiplayerManager::instance.get()) referee->ChangeMaterial(index);
}

}  // namespace

// The key is ballPref with the skin number appended, so skin 3 uses the prefix followed by "3".
// own must build the same key. Any value other than 0 means owned.
bool ItemSelectionMultiplayer::owned(int skin) const {
    return engine().prefs().GetInt(MyConstants::ballPref + std::to_string(skin)) != 0;
}

void ItemSelectionMultiplayer::own(int skin) { engine().prefs().SetInt(MyConstants::ballPref + std::to_string(skin), 1); }

void ItemSelectionMultiplayer::OnEnable() { ResetValues(); }

void ItemSelectionMultiplayer::ResetValues() {
    // The skin number is also its position in buyButton. A list that is too short or has an empty
    // slot is passed over, and a button shows only while its skin is not owned.
    for (int skin : {kPaidSkin, kVideoSkin})
        if (static_cast<std::size_t>(skin) < buyButton.size() && buyButton[static_cast<std::size_t>(skin)])
            buyButton[static_cast<std::size_t>(skin)]->SetActive(!owned(skin));
    if (totalCoinsText) totalCoinsText->text = std::to_string(MyConstants::GetScore(MyConstants::totalCoinsPref));
}

void ItemSelectionMultiplayer::Buy() {
    // Exactly kPrice coins are enough and leave a total of 0.
    if (MyConstants::GetScore(MyConstants::totalCoinsPref) < kPrice) {
        if (notEnoughCoins) notEnoughCoins->SetActive(true);
        return;
    }
    MyConstants::SetTotalScore(MyConstants::totalCoinsPref, -kPrice);
    changeMaterial(kPaidSkin);
    own(kPaidSkin);
    // The refresh comes last because it reads back both the coins and the ownership written above.
    ResetValues();
}

// Only asks for the video; the skin itself is given in RewardToUser.
void ItemSelectionMultiplayer::WatchAd(const std::string& reward) {
    MyConstants::whichReward = reward;
    AdConstants::currentState = AdConstants::OnRewarded;
    if (AdController* ads = AdController::instance.get()) ads->ShowAd(AdController::REWARDED);
}

void ItemSelectionMultiplayer::RewardToUser() {
    changeMaterial(kVideoSkin);
    own(kVideoSkin);
    ResetValues();
}

// Index 0 needs no ownership entry, so one skin can be picked from the start.
void ItemSelectionMultiplayer::SelectMaterial(int index) {
    // A skin not owned yet is bought or earned first, never picked.
    if (index != 0 && !owned(index)) return;
    changeMaterial(index);
}

void ItemSelectionMultiplayer::reflect(engine::Reflector<ItemSelectionMultiplayer>& r) {
    r.field("buyButton", &ItemSelectionMultiplayer::buyButton)
        .field("notEnoughCoins", &ItemSelectionMultiplayer::notEnoughCoins)
        .field("totalCoinsText", &ItemSelectionMultiplayer::totalCoinsText)
        .method("ResetValues", &ItemSelectionMultiplayer::ResetValues)
        .method("Buy", &ItemSelectionMultiplayer::Buy)
        .method("WatchAd", &ItemSelectionMultiplayer::WatchAd)
        .method("RewardToUser", &ItemSelectionMultiplayer::RewardToUser)
        .method("SelectMaterial", &ItemSelectionMultiplayer::SelectMaterial);
}
