/*
 * Runs the rewarded video and its payout in two delayed stages. WatchAd stores the reward name and
 * asks for the video shortly after; GaveReward, a separate entry, starts the coin effect, and wait
 * then pays through CoinLedger and switches the panel object off.
 */
#include "game/economy/get_free_coins.h"

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/core/my_constants.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"
#include "game/core/coin_ledger.h"
#include "game/ui_anim/royal_collecting_controller.h"

void GetFreeCoins::WatchAd(const std::string& reward) {
    MyConstants::whichReward = reward;
    // Dropping a pending request first means that two quick taps lead to one video, not two.
    CancelInvoke("wait1");
    Invoke("wait1", kAdDelay, [this] { wait1(); });
}

void GetFreeCoins::wait1() {
    AdConstants::currentState = AdConstants::OnRewarded;
    if (AdController* ads = AdController::instance.get()) ads->ShowAd(AdController::REWARDED);
    else engine::Log::warning("no ad controller: the free coins video cannot show");
}

void GetFreeCoins::GaveReward() {
    RoyalCollectingController::Play(_popPosition.get(), _dispatchPosition.get(), kIcons);
    SoundManager::Instance()->PlaySound(sounds::kCoinSpawn);
    Invoke("wait", kCreditDelay, [this] { wait(); });
}

// Runs kCreditDelay after the effect starts, so the balance and its label change once the icons
// have had time to fly. The credit comes before the object is switched off.
void GetFreeCoins::wait() {
    AddInTotalCoins(kRewardCoins);
    gameObject()->SetActive(false);
}

void GetFreeCoins::AddInTotalCoins(int amount) {
    CoinLedger::Change(CoinLedger::kFreeCoinsHeader, amount);
    refreshLabel();
}

void GetFreeCoins::refreshLabel() {
    if (totalCoins) totalCoins->text = std::to_string(CoinLedger::Balance());
}

void GetFreeCoins::reflect(engine::Reflector<GetFreeCoins>& r) {
    r.field("totalCoins", &GetFreeCoins::totalCoins)
        .field("_popPosition", &GetFreeCoins::_popPosition)
        .field("_dispatchPosition", &GetFreeCoins::_dispatchPosition)
        .method("WatchAd", &GetFreeCoins::WatchAd)
        .method("GaveReward", &GetFreeCoins::GaveReward)
        .method("AddInTotalCoins", &GetFreeCoins::AddInTotalCoins);
}
