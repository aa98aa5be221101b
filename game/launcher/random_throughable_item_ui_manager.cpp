/*
 * Runs the offer of a random bonus item: enabling the object draws an item number, shows its
 * picture and chooses between the video icon and the notification. A press either spends a free
 * use and gives the item at once, or requests a rewarded video, with GaveRewardToUser giving the
 * item afterwards. randomValue indexes both the pictures here and the launchers in
 * RandomThroughableObjectManager, so the two lists must keep the same order.
 */
#include "game/launcher/random_throughable_item_ui_manager.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include "engine/log/log.h"
#include "engine/platform/random.h"
#include "engine/prefs/prefs.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/core/my_constants.h"
#include "game/launcher/gameplay_manager.h"
#include "game/launcher/level_controller.h"
#include "game/launcher/random_throughable_object_manager.h"

namespace {
using game::core::setActive;
}  // namespace

// Zero still counts as free and only a negative number costs a video: a stored 1 allows two
// presses, going to 0 and then to -1.
int RandomThroughableItemUIManager::freeUses() {
    return engine::Engine::get().prefs().GetInt(MyConstants::freeItemRThroughablePref);
}

void RandomThroughableItemUIManager::OnEnable() { FindRandom(); }

void RandomThroughableItemUIManager::FindRandom() {
    const int pictures = static_cast<int>(throughableObjectsSprites.size());
    // With no pictures the number falls back to 0, and the test below then leaves the image alone.
    randomValue = pictures > 0 ? engine().random().Range(0, pictures) : 0;
    if (throughableObjectImage && randomValue < pictures) throughableObjectImage->sprite = throughableObjectsSprites[randomValue];
    const bool costsAVideo = freeUses() < 0;
    setActive(adIcon, costsAVideo);
    setActive(notification, !costsAVideo);
}

void RandomThroughableItemUIManager::WatchAd(const std::string& reward) {
    // A video is asked for only if the icon is showing as well, so the player is not sent to an ad
    // that the offer did not announce.
    if (adIcon && adIcon->activeSelf() && freeUses() < 0) {
        MyConstants::whichReward = reward;
        AdConstants::currentState = AdConstants::OnRewarded;
        if (AdController* ads = AdController::instance.get()) {
            ads->ShowAd(AdController::REWARDED);
        } else {
            engine::Log::warning("no ad controller: the throwable item needs a video that cannot show");
        }
        return;
    }
    // The use is paid for before giveItem, which ends by switching this object off.
    engine().prefs().SetInt(MyConstants::freeItemRThroughablePref, freeUses() - 1);
    giveItem();
}

void RandomThroughableItemUIManager::GaveRewardToUser() {
    giveItem();
    // The counter is set rather than added to, so whatever value it had is replaced.
    engine().prefs().SetInt(MyConstants::freeItemRThroughablePref, kFreeUsesAfterReward);
}

void RandomThroughableItemUIManager::giveItem() {
    setActive(GameplayManager::Instance()->unlockRandomItemButton, false);
    game::launcher::tellLevelController("ShowThroughableItem", true);
    const auto& items = RandomThroughableObjectManager::Instance()->throughableObjects;
    // The number was drawn from the count of pictures, so it is checked again against the length
    // of the launcher list.
    if (randomValue >= 0 && randomValue < static_cast<int>(items.size())) setActive(items[randomValue], true);
    // Switching the offer off comes last; the next time it is enabled, OnEnable draws a new item.
    gameObject()->SetActive(false);
}

void RandomThroughableItemUIManager::reflect(engine::Reflector<RandomThroughableItemUIManager>& r) {
    r.field("throughableObjectImage", &RandomThroughableItemUIManager::throughableObjectImage)
        .field("adIcon", &RandomThroughableItemUIManager::adIcon)
        .field("notification", &RandomThroughableItemUIManager::notification)
        .field("randomValue", &RandomThroughableItemUIManager::randomValue)
        .method("FindRandom", &RandomThroughableItemUIManager::FindRandom)
        .method("WatchAd", &RandomThroughableItemUIManager::WatchAd)
        .method("GaveRewardToUser", &RandomThroughableItemUIManager::GaveRewardToUser);
}
