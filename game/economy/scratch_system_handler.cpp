/*
 * Runs one visit to the scratch-card panel: draws a card, decides whether scratching is open at
 * once or waits for a rewarded video, and pays the prize. OnEnable stores the drawn index in rand
 * and sets isScratchAvailable, which ScratchSystem checks before it reacts to the pointer.
 * ScratchSystem calls back through HandImage on a press and GaveGift when the layer is rubbed off.
 * Coins go through CoinLedger and the ball through reward_balls.
 */
#include "game/economy/scratch_system_handler.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/platform/random.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/run_state.h"
#include "game/core/scene_names.h"
#include "game/core/ui_manager.h"
#include "game/core/coin_ledger.h"
#include "game/economy/reward_balls.h"
#include "game/ui_anim/royal_collecting_controller.h"
#include "game/economy/scratch_system.h"
#include "game/play/game_manager.h"

engine::Ref<ScratchSystemHandler> ScratchSystemHandler::instance;

namespace {

using game::core::setActive;

}  // namespace

void ScratchSystemHandler::Awake() { instance = this; }

void ScratchSystemHandler::OnDestroy() {
    // A copy that is no longer the registered one must not clear the pointer of its successor.
    if (instance.get() == this) instance.reset();
}

void ScratchSystemHandler::OnEnable() {
    // The panel is built shown and hidden at once; only a shown, wired panel is a visit.
    if (!wired()) return;
    giftGiven = false;
    const int cards = static_cast<int>(scratchCard.size());
    // The number of cards in the draw. Two cards with a stored value of 0 give 2; with a stored
    // value of 1 only card 0 is left. The floor of 1 keeps the range from being empty when the
    // value reaches the number of cards.
    const int n = std::max(1, cards - MyConstants::GetScratcher(MyConstants::scratchPref));
    rand = engine().random().Range(0, n);
    for (int i = 0; i < cards; ++i) setActive(scratchCard[static_cast<std::size_t>(i)], i == rand);
    UpdateCoins();
    // A fresh layer each visit, whatever the last one ended as.
    if (scratchLayer) scratchLayer->gameObject()->SetActive(true);
    // Stays hidden until GaveGift shows it again, after the prize is paid.
    setActive(backButton, false);
    // The draw and this test both need the value from before this visit, so SetScratcher comes
    // after them.
    if (MyConstants::GetScratcher(MyConstants::scratchPref) != 0) {
        setActive(watchAdPanel, true);
        setActive(noThanksButton, true);
        setActive(handImage, false);
        isScratchAvailable = false;
    } else {
        setActive(handImage, true);
        setActive(watchAdPanel, false);
        setActive(noThanksButton, false);
        // Spent as it is offered: leaving without scratching loses it.
        MyConstants::SetScratcher(MyConstants::scratchPref);
        isScratchAvailable = true;
    }
}

void ScratchSystemHandler::WatchAd(const std::string& reward) {
    MyConstants::whichReward = reward;
    // Drops a request still waiting, so two quick presses lead to one video. The controller is
    // looked up when the delay ends, since it may have changed by then.
    CancelInvoke("wait1");
    Invoke("wait1", kAdDelay, [] {
        AdConstants::currentState = AdConstants::OnRewarded;
        if (AdController* ads = AdController::instance.get()) ads->ShowAd(AdController::REWARDED);
        else engine::Log::warning("no ad controller: the video for a scratch card cannot show");
    });
}

// Brings the panel to the same state as the free branch of OnEnable but leaves the stored value
// alone. No new card is drawn, so rand still names the prize.
void ScratchSystemHandler::GaveRewardToUser() {
    isScratchAvailable = true;
    setActive(handImage, true);
    setActive(watchAdPanel, false);
    setActive(noThanksButton, false);
}

void ScratchSystemHandler::GaveGift() {
    // Pays at most once per visit: the flag is set before any prize is given, and OnEnable clears
    // it again. Card 0 pays coins and card 1 the ball.
    if (giftGiven) return;
    giftGiven = true;
    if (rand == 1) {
        reward_balls::OwnAndUse(kBallPrize);
    } else if (rand == 0) {
        CoinLedger::Credit(kLedgerFeature, kCoinPrize);
        RoyalCollectingController::Play(popPosition.get(), dispatchPosition.get(), kCoinIcons);
        // The ledger is credited at once and only the label waits. Cancelling first leaves a
        // single refresh pending.
        CancelInvoke("UpdateCoins");
        Invoke("UpdateCoins", kCoinsLabelDelay, [this] { UpdateCoins(); });
    } else {
        engine::Log::warning("scratch card " + std::to_string(rand) + " has no prize");
    }
    setActive(backButton, true);
}

void ScratchSystemHandler::HandImage() { setActive(handImage, false); }

void ScratchSystemHandler::UpdateCoins() {
    if (totalCoins) totalCoins->text = std::to_string(CoinLedger::Balance());
}

void ScratchSystemHandler::CloseButtonPressed() {
    // The flag is cleared below, so a second press returns here and cannot raise the level number
    // twice.
    if (!MyConstants::enableScratcherDialogue) return;
    // Raised before the scene switch, so the new number is in place when the gameplay scene is
    // requested.
    GameManager::currentLevelNumber += 1;
    UI_Manager::SwitchScene(scenes::kGameplayIndex);
    MyConstants::enableScratcherDialogue = false;
    UI_Manager::Show(panels::kLoading);
    UI_Manager::Hide(panels::kMainMenu);
    UI_Manager::Show(panels::kHudBar);
}

void ScratchSystemHandler::reflect(engine::Reflector<ScratchSystemHandler>& r) {
    r.field("scratchCard", &ScratchSystemHandler::scratchCard)
        .field("handImage", &ScratchSystemHandler::handImage)
        .field("watchAdPanel", &ScratchSystemHandler::watchAdPanel)
        .field("backButton", &ScratchSystemHandler::backButton)
        .field("noThanksButton", &ScratchSystemHandler::noThanksButton)
        .field("totalCoins", &ScratchSystemHandler::totalCoins)
        .field("popPosition", &ScratchSystemHandler::popPosition)
        .field("dispatchPosition", &ScratchSystemHandler::dispatchPosition)
        .field("scratchLayer", &ScratchSystemHandler::scratchLayer)
        .field("isScratchAvailable", &ScratchSystemHandler::isScratchAvailable)
        .field("rand", &ScratchSystemHandler::rand)
        .field("giftGiven", &ScratchSystemHandler::giftGiven)
        .method("WatchAd", &ScratchSystemHandler::WatchAd)
        .method("GaveRewardToUser", &ScratchSystemHandler::GaveRewardToUser)
        .method("GaveGift", &ScratchSystemHandler::GaveGift)
        .method("HandImage", &ScratchSystemHandler::HandImage)
        .method("UpdateCoins", &ScratchSystemHandler::UpdateCoins)
        .method("CloseButtonPressed", &ScratchSystemHandler::CloseButtonPressed);
}

namespace {
// The constant exists for the side effect of its initializer, which lists the reset during static
// initialization. Nothing reads it, hence the attribute against an unused warning.
[[maybe_unused]] const bool kScratchSystemHandlerRunStateListed = game::ListRunStateReset(&ScratchSystemHandler::ResetStatics);
}  // namespace
