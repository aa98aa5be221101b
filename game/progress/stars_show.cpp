/*
 * Runs the timed part of the level-end panel: three stars, a coin count, then the total and the
 * unlocking of the next level. OnEnable resets the panel and starts starSequence, which calls Show
 * three times and then InvokeStart. InvokeStartTotalCoins begins the second stage, whose last step
 * calls UnlockNextLevel, while enbu brings the buttons back on its own timer. Both counts share
 * the field counting and set it back to 0 when they finish, so the second relies on the first
 * having ended.
 */
#include "game/progress/stars_show.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/core/my_constants.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"
#include "game/core/coin_ledger.h"
#include "game/ui_anim/royal_collecting_controller.h"
#include "game/play/game_manager.h"
#include "game/progress/level_manager.h"

namespace {

using game::core::setActive;

void setStarsText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

// The position in this list is the index into modeIcons, so the two must keep the same order. An
// unknown name gives -1, and ModeIconShow then leaves the icon as it is.
int StarsShow::IconIndexOf(const std::string& environment) {
    const char* order[] = {MyConstants::kFactory,     MyConstants::kShipyard,   MyConstants::kTrain,
                           MyConstants::kDailyReward, MyConstants::kRandomMode, MyConstants::kDangerMode};
    for (int i = 0; i < 6; ++i)
        if (environment == order[i]) return i;
    return -1;
}

void StarsShow::setButtonsInteractable(bool on) {
    for (const auto& button : {nextButton, restartButton, homeButton})
        if (button) button->interactable = on;
}

void StarsShow::OnEnable() {
    setButtonsInteractable(false);
    if (nextButton) nextButton->gameObject()->SetActive(true);
    setActive(buttonContainer, false);
    count = 0;
    // A sequence still running would call Show alongside the new one and light the stars too
    // early, so it is stopped first.
    if (sequence_ >= 0) StopCoroutine(sequence_);
    sequence_ = StartCoroutine(starSequence());
    setActive(handTut, false);
    setStarsText(levelNumber, "LEVEL : " + std::to_string(GameManager::currentLevelNumber));
    setStarsText(totalCoinsTextUpper, std::to_string(CoinLedger::Balance()));
    setStarsText(totalCoinsText, "0");
    ModeIconShow();
    counting = 0;
}

// Hides the stars so the next showing starts with none lit, and drops the pending timers so that
// no count or button change fires on a closed panel.
void StarsShow::OnDisable() {
    setButtonsInteractable(false);
    for (const auto& star : stars) setActive(star, false);
    CancelInvoke();
    sequence_ = -1;
}

void StarsShow::ModeIconShow() {
    const int icon = IconIndexOf(MyConstants::environmentActive);
    if (modeNameIcon && icon >= 0 && icon < static_cast<int>(modeIcons.size()))
        modeNameIcon->sprite = modeIcons[static_cast<std::size_t>(icon)];
    setStarsText(modeNameText, MyConstants::environmentActive);
    setStarsText(modeCurrentLevelNumberText,
            std::to_string(engine().prefs().GetInt(MyConstants::currentLevelManagerStr)));
}

// Stars come at 0.9, 1.05 and 1.2 seconds after opening, and the coin count is started at 1.75.
engine::Coroutine StarsShow::starSequence() {
    co_await engine::WaitForSeconds{0.9f};
    Show();
    co_await engine::WaitForSeconds{0.15f};
    Show();
    co_await engine::WaitForSeconds{0.15f};
    Show();
    co_await engine::WaitForSeconds{0.55f};
    InvokeStart();
}

void StarsShow::Show() {
    if (count >= 3) return;
    // The count advances even if fewer than three star objects are set, so the sound and the step
    // to Next do not depend on them.
    if (count < static_cast<int>(stars.size())) setActive(stars[static_cast<std::size_t>(count)], true);
    ++count;
    SoundManager::Instance()->PlaySound(sounds::kStarCollect);
    if (count == 3) {
        // Runs about 2.7 seconds after opening, which is after InvokeStart has switched the
        // buttons off at 1.75, so this call is the one that turns them on again.
        Invoke("Next", 1.5f, [this] { Next(); });
        CancelInvoke("Show");
    }
}

void StarsShow::Next() { setButtonsInteractable(true); }

void StarsShow::InvokeStart() {
    setButtonsInteractable(false);
    setActive(addingCoins, true);
    CancelInvoke("CalculateScore");
    InvokeRepeating("CalculateScore", kStepDelay, kStepPeriod, [this] { CalculateScore(); });
}

// Each tick adds one coin to the text until kCountTo is reached. The tick after that stops the
// repeat and clears the counter for the total count.
void StarsShow::CalculateScore() {
    if (counting < kCountTo) {
        SoundManager::Instance()->PlaySound(sounds::kCoinSpawn);
        ++counting;
        setStarsText(totalCoinsText, std::to_string(counting));
        return;
    }
    CancelInvoke("CalculateScore");
    counting = 0;
}

// Pending timers are cancelled before new ones are set, so a second call restarts the stage
// instead of running two counts at once.
void StarsShow::InvokeStartTotalCoins() {
    setButtonsInteractable(false);
    CancelInvoke("enbu");
    Invoke("enbu", kButtonsAfter, [this] { enbu(); });
    CancelInvoke("CalculateTotalScore");
    InvokeRepeating("CalculateTotalScore", kStepDelay, kStepPeriod, [this] { CalculateTotalScore(); });
    if (GameManager* gm = GameManager::ins.get()) gm->PlayCoinsAnimation(totalCoinIcon.get(), rewardedCoinIcon.get());
    else RoyalCollectingController::Play(rewardedCoinIcon.get(), totalCoinIcon.get(), 15);
}

// The counter only sets how long this stage lasts. The text is read from the ledger on each tick,
// and no coins are booked here.
void StarsShow::CalculateTotalScore() {
    if (counting < kCountTo) {
        ++counting;
        setStarsText(totalCoinsTextUpper, std::to_string(CoinLedger::Balance()));
        return;
    }
    CancelInvoke("CalculateTotalScore");
    counting = 0;
    UnlockNextLevel();
}

// Raises progress only when the level just played is the newest unlocked one. With progress 5,
// level number 4 gives 6, while a replay of level number 2 changes nothing. A second call for the
// same level no longer matches, and progress stops at TotalLevels.
void StarsShow::UnlockNextLevel() {
    engine::Prefs& prefs = engine().prefs();
    const std::string& key = MyConstants::currentLevelManagerStr;
    const int p = prefs.GetInt(key);
    if (p == GameManager::currentLevelNumber + 1 && p < LevelManager::TotalLevels()) prefs.SetInt(key, p + 1);
}

void StarsShow::enbu() {
    setButtonsInteractable(true);
    setActive(buttonContainer, true);
}

// The reward's name and the ad state are recorded before the video is requested, so they are in
// place when it pays out.
void StarsShow::WatchAd(const std::string& reward) {
    MyConstants::whichReward = reward;
    AdConstants::currentState = AdConstants::OnRewarded;
    if (AdController* ads = AdController::instance.get()) ads->ShowAd(AdController::REWARDED);
    else engine::Log::warning("no ad controller: the video for '" + reward + "' cannot show");
}

void StarsShow::GaveRewardToUser() {
    // Starting below zero makes the total stage run for twice kCountTo ticks, as it still ends at
    // kCountTo.
    counting = -kCountTo;
    setStarsText(totalCoinsText, "100");
    setActive(buttonContainer, true);
    // Both claim buttons go away so that the same showing cannot be claimed again through them.
    if (x2tButton) x2tButton->gameObject()->SetActive(false);
    if (claimButton) claimButton->gameObject()->SetActive(false);
    InvokeStartTotalCoins();
}

void StarsShow::reflect(engine::Reflector<StarsShow>& r) {
    r.field("count", &StarsShow::count)
        .field("stars", &StarsShow::stars)
        .field("addingCoins", &StarsShow::addingCoins)
        .field("nextButton", &StarsShow::nextButton)
        .field("restartButton", &StarsShow::restartButton)
        .field("homeButton", &StarsShow::homeButton)
        .field("claimButton", &StarsShow::claimButton)
        .field("x2tButton", &StarsShow::x2tButton)
        .field("buttonContainer", &StarsShow::buttonContainer)
        .field("handTut", &StarsShow::handTut)
        .field("totalCoinsText", &StarsShow::totalCoinsText)
        .field("totalCoinsTextUpper", &StarsShow::totalCoinsTextUpper)
        .field("totalCoinIcon", &StarsShow::totalCoinIcon)
        .field("rewardedCoinIcon", &StarsShow::rewardedCoinIcon)
        .field("levelNumber", &StarsShow::levelNumber)
        .field("modeNameText", &StarsShow::modeNameText)
        .field("modeCurrentLevelNumberText", &StarsShow::modeCurrentLevelNumberText)
        .field("modeNameIcon", &StarsShow::modeNameIcon)
        .field("counting", &StarsShow::counting)
        .method("ModeIconShow", &StarsShow::ModeIconShow)
        .method("InvokeStart", &StarsShow::InvokeStart)
        .method("InvokeStartTotalCoins", &StarsShow::InvokeStartTotalCoins)
        .method("UnlockNextLevel", &StarsShow::UnlockNextLevel)
        .method("enbu", &StarsShow::enbu)
        .method("Show", &StarsShow::Show)
        .method("Next", &StarsShow::Next)
        .method("WatchAd", &StarsShow::WatchAd)
        .method("GaveRewardToUser", &StarsShow::GaveRewardToUser);
}
