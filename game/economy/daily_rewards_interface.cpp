/*
 * Drives the calendar's screen from the state held by DailyRewards. Start builds the cards, and
 * UpdateUI asks the keeper to re-evaluate and then redraws cards and buttons; while nothing can be
 * claimed, Update runs the countdown that leads back to UpdateUI. A claim enters through
 * ClaimPrizeCustom, and the keeper calls back into OnClaimPrize before that call returns, so coins
 * are credited and _day is set before the ball or coin effect is chosen. A watched video takes the
 * same path after moving the keeper's time on by a day.
 */
#include "game/economy/daily_rewards_interface.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include <cstdio>

#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/analytics/analytics_manager.h"
#include "game/core/reflected_call.h"
#include "game/core/my_constants.h"
#include "game/core/run_state.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"
#include "game/core/coin_ledger.h"
#include "game/economy/reward_balls.h"
#include "game/ui_anim/royal_collecting_controller.h"

engine::Ref<DailyRewardsInterface> DailyRewardsInterface::instance;

namespace {

using game::core::setActive;

}  // namespace

// Hours are not wrapped into days: 90061 seconds gives "25:01:01". Negative input shows as
// "00:00:00".
std::string DailyRewardsInterface::FormatTimeLeft(long long seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

void DailyRewardsInterface::Awake() {
    instance = this;
    if (!dailyRewards) dailyRewards = GetComponent<DailyRewards>();
}

// Clears the shared reference only while it still points here, so a newer calendar that has
// already registered itself keeps its place.
void DailyRewardsInterface::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void DailyRewardsInterface::OnEnable() {
    // The balance may have moved while the calendar was away.
    Update_Coins();
    if (!dailyRewards) dailyRewards = GetComponent<DailyRewards>();
    if (!dailyRewards) return;
    // Both handlers capture this, so OnDisable has to remove them; the keeper would otherwise go
    // on calling a disabled or destroyed calendar.
    dailyRewards->onClaimPrize = [this](int day) { OnClaimPrize(day); };
    dailyRewards->onInitialize = [this](bool error) { OnInitialize(error); };
}

void DailyRewardsInterface::OnDisable() {
    if (!dailyRewards) return;
    dailyRewards->onClaimPrize = nullptr;
    dailyRewards->onInitialize = nullptr;
}

// The cards must exist before UpdateUI, which gives each of them its state.
void DailyRewardsInterface::Start() {
    Update_Coins();
    InitializeDailyRewardsUI();
    setActive(buttonClose, false);
    UpdateUI();
}

// Does nothing once cards exist, so a repeated call adds no duplicates. Cards are stored in day
// order, day n at index n - 1, and ClaimPrizeCustom relies on that.
void DailyRewardsInterface::InitializeDailyRewardsUI() {
    if (!dailyRewards || !dailyRewardsGroup || !dailyRewardsUI.empty()) return;
    const int count = static_cast<int>(dailyRewards->rewards.size());
    // At least one column, as the count is used as a divisor below.
    const int cols = std::max(1, columns);
    // Rounds up: 7 days in 4 columns give (7 + 3) / 4 = 2 rows.
    const int rows = (count + cols - 1) / cols;
    const float stepX = cardSize.x + cardGap;
    const float stepY = cardSize.y + cardGap;
    for (int i = 0; i < count; ++i) {
        const int row = i / cols;
        const int col = i % cols;
        // A short last row is centred.
        const int inRow = std::min(cols, count - row * cols);
        // Positions are measured from the centre of the group. With 7 days and the default sizes
        // the step is 234 across and 274 down: the first row sits at x -351, -117, 117 and 351
        // with y 137, the second at x -234, 0 and 234 with y -137.
        const float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * stepX;
        const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * stepY;
        dailyRewardsUI.emplace_back(&DailyRewardUI::Create(*dailyRewardsGroup, i + 1,
                                                            dailyRewards->rewards[static_cast<std::size_t>(i)], {x, y},
                                                            cardSize));
    }
}

void DailyRewardsInterface::Update() {
    if (!readyToClaim) CheckTimeDifference();
}

// Writes the remaining time until it runs out, then hands over to UpdateUI. Zero seconds left
// means 24 full hours have passed, which is also where CheckRewards starts to count one day, so
// the two agree on the moment.
void DailyRewardsInterface::CheckTimeDifference() {
    if (!dailyRewards || readyToClaim) return;
    const long long left = dailyRewards->GetTimeDifference();
    if (left > 0) {
        if (textTimeDue) textTimeDue->text = "NEXT GIFT IN " + FormatTimeLeft(left);
        return;
    }
    readyToClaim = true;
    UpdateUI();
}

// CheckRewards comes first because everything below reads its results. It also sets readyToClaim,
// which stops or restarts the countdown in Update.
void DailyRewardsInterface::UpdateUI() {
    if (!dailyRewards) return;
    dailyRewards->CheckRewards();
    const bool can = claimable();
    for (const auto& view : dailyRewardsUI) {
        if (!view) continue;
        // The available day is tested first because it is also greater than lastReward. With
        // lastReward 3 and availableReward 4, days 1 to 3 are claimed, 4 is open and later ones
        // wait. An availableReward of 0 matches no card, as days start at 1.
        if (view->day == dailyRewards->availableReward) view->state = DailyRewardUI::UNCLAIMED_AVAILABLE;
        else if (view->day > dailyRewards->lastReward) view->state = DailyRewardUI::UNCLAIMED_UNAVAILABLE;
        else view->state = DailyRewardUI::CLAIMED;
        view->Refresh();
    }
    setActive(buttonClaim, can);
    // _day stays 0 until a claim is made through this object, so before that the video button is
    // left as it was.
    if (_day >= 2) setActive(buttonWatchAd, !can && !isWatchedAd);
    if (can && textTimeDue) textTimeDue->text = kClaimText;
    readyToClaim = can;
}

// Runs from the keeper's first Update. The daily level is reset whenever a gift waits, even if the
// canvas stays hidden because no level was played yet.
void DailyRewardsInterface::OnInitialize(bool error) {
    if (error || !dailyRewards) return;
    UpdateUI();
    const bool waiting = dailyRewards->availableReward > 0;
    // Not over the very first menu: the calendar waits until a level was started from it.
    const bool played = MyConstants::GetMenuTuturial(MyConstants::menuTutorialPref) == 1;
    setActive(canvas, waiting && played);
    if (waiting) MyConstants::SetDailyLevel(MyConstants::dailyLevelPref, 0);
    CheckTimeDifference();
}

// Runs inside DailyRewards::ClaimPrize. Coins are credited here, while a ball is handed over later
// in ClaimPrizeCustom. The balance changes at once, but its label follows after kCoinsLabelDelay;
// cancelling first keeps a single pending refresh.
void DailyRewardsInterface::OnClaimPrize(int day) {
    _day = day;
    const Reward gift = dailyRewards->GetReward(day);
    if (imageReward) imageReward->sprite = gift.isBall ? reward_balls::PictureOf(gift.itemIndex) : imageReward->sprite;
    if (gift.reward > 0) CoinLedger::Credit(kLedgerFeature, gift.reward);
    if (rewardedTotalCoins) rewardedTotalCoins->text = "+" + std::to_string(gift.reward);
    CancelInvoke("Update_Coins");
    Invoke("Update_Coins", kCoinsLabelDelay, [this] { Update_Coins(); });
    // A gift without an amount is announced by its unit alone: 50 with the unit "Coins" reads "You
    // got 50 Coins!", and 0 leaves the number out.
    if (textReward)
        textReward->text = gift.reward >= 1 ? "You got " + std::to_string(gift.reward) + " " + gift.unit + "!"
                                            : "You got " + gift.unit + "!";
    setActive(panelReward, true);
}

void DailyRewardsInterface::ClaimPrizeCustom() {
    if (!dailyRewards) return;
    // A second tap finds nothing to claim and grants nothing.
    if (!dailyRewards->ClaimPrize()) return;
    readyToClaim = false;
    setActive(buttonClaim, false);
    // _day was set by OnClaimPrize during the ClaimPrize call above, so this is the gift just
    // claimed, provided the handler was connected in OnEnable.
    const Reward gift = dailyRewards->GetReward(_day);
    if (gift.isBall) {
        if (unlockNewBallIcon) unlockNewBallIcon->sprite = reward_balls::PictureOf(gift.itemIndex);
        setActive(unlockBallPanel, true);
        reward_balls::OwnAndUse(gift.itemIndex);
    } else {
        // The coins fly from the claimed day's card picture when there is one, and from
        // startPosCoins otherwise.
        engine::GameObject* start = startPosCoins.get();
        if (_day >= 1 && _day <= static_cast<int>(dailyRewardsUI.size()))
            if (DailyRewardUI* view = dailyRewardsUI[static_cast<std::size_t>(_day - 1)].get())
                if (view->imageReward) start = view->imageReward->gameObject();
        RoyalCollectingController::Play(start, endPosCoins.get(), kCoinIcons);
        SoundManager::Instance()->PlaySound(sounds::kCoinSpawn);
    }
    // The cards are redrawn after kRedrawDelay, so the claimed card changes its look, and the
    // video button may appear, only then.
    CancelInvoke("UpdateUI");
    Invoke("UpdateUI", kRedrawDelay, [this] { UpdateUI(); });
    AnalyticsManager::Instance()->FTF_Event_FirebaseAnalytics(AnalyticsManager::Daily_Rewards);
}

// The reward name and the ad state are set before the ad is requested, so both are in place while
// it shows.
void DailyRewardsInterface::WatchAd(const std::string& reward) {
    MyConstants::whichReward = reward;
    AdConstants::currentState = AdConstants::OnRewarded;
    if (AdController* ads = AdController::instance.get()) ads->ShowAd(AdController::REWARDED);
    else engine::Log::warning("no ad controller: the video for the next day's gift cannot show");
}

// Moves the keeper's time on by a day and claims at once. If the last claim was 3 hours ago,
// CheckRewards now sees 27 hours, which is one day, and opens the next gift.
void DailyRewardsInterface::GaveReward() {
    if (!dailyRewards) return;
    // Set before UpdateUI, which reads it to decide whether the video button may be shown.
    isWatchedAd = true;
    setActive(buttonClaim, false);
    setActive(buttonWatchAd, false);
    dailyRewards->debugTime += DailyRewards::kDay;
    // Needed before the claim: its CheckRewards raises availableReward, without which ClaimPrize
    // refuses. ClaimPrize then stores the moved time.
    UpdateUI();
    ClaimPrizeCustom();
}

void DailyRewardsInterface::UseIt() {
    const Reward gift = dailyRewards ? dailyRewards->GetReward(_day) : Reward{};
    if (gift.isBall) reward_balls::OwnAndUse(gift.itemIndex);
    // The menu folder sits above this one: its controller is reached by name.
    game::core::callOnFirst("Startobject", "ShowSelectedImageOnBallSelectionButtonFunc");
    setActive(unlockBallPanel, false);
}

void DailyRewardsInterface::Update_Coins() {
    if (totalCoins) totalCoins->text = std::to_string(CoinLedger::Balance());
}

// Dismissing the gift panel also closes the whole calendar when the keeper's keepOpen is off.
void DailyRewardsInterface::CloseRewardPanel() {
    setActive(panelReward, false);
    if (dailyRewards && !dailyRewards->keepOpen) setActive(canvas, false);
}

void DailyRewardsInterface::CloseWindow() { setActive(canvas, false); }

void DailyRewardsInterface::reflect(engine::Reflector<DailyRewardsInterface>& r) {
    r.field("canvas", &DailyRewardsInterface::canvas)
        .field("dailyRewardsGroup", &DailyRewardsInterface::dailyRewardsGroup)
        .field("dailyRewards", &DailyRewardsInterface::dailyRewards)
        .field("panelReward", &DailyRewardsInterface::panelReward)
        .field("textReward", &DailyRewardsInterface::textReward)
        .field("imageReward", &DailyRewardsInterface::imageReward)
        .field("buttonClaim", &DailyRewardsInterface::buttonClaim)
        .field("buttonWatchAd", &DailyRewardsInterface::buttonWatchAd)
        .field("buttonClose", &DailyRewardsInterface::buttonClose)
        .field("textTimeDue", &DailyRewardsInterface::textTimeDue)
        .field("totalCoins", &DailyRewardsInterface::totalCoins)
        .field("rewardedTotalCoins", &DailyRewardsInterface::rewardedTotalCoins)
        .field("startPosCoins", &DailyRewardsInterface::startPosCoins)
        .field("endPosCoins", &DailyRewardsInterface::endPosCoins)
        .field("unlockBallPanel", &DailyRewardsInterface::unlockBallPanel)
        .field("unlockNewBallIcon", &DailyRewardsInterface::unlockNewBallIcon)
        .field("readyToClaim", &DailyRewardsInterface::readyToClaim)
        .field("isWatchedAd", &DailyRewardsInterface::isWatchedAd)
        .field("_day", &DailyRewardsInterface::_day)
        .field("columns", &DailyRewardsInterface::columns)
        .field("cardGap", &DailyRewardsInterface::cardGap)
        .method("UpdateUI", &DailyRewardsInterface::UpdateUI)
        .method("ClaimPrizeCustom", &DailyRewardsInterface::ClaimPrizeCustom)
        .method("WatchAd", &DailyRewardsInterface::WatchAd)
        .method("GaveReward", &DailyRewardsInterface::GaveReward)
        .method("UseIt", &DailyRewardsInterface::UseIt)
        .method("Update_Coins", &DailyRewardsInterface::Update_Coins)
        .method("CloseRewardPanel", &DailyRewardsInterface::CloseRewardPanel)
        .method("CloseWindow", &DailyRewardsInterface::CloseWindow);
}

namespace {
// The constant exists for its initializer, which registers ResetStatics during static
// initialization so that the shared instance reference can be dropped with the other run state.
[[maybe_unused]] const bool kDailyRewardsInterfaceRunStateListed = game::ListRunStateReset(&DailyRewardsInterface::ResetStatics);
}  // namespace
