/*
 * Runs the screen after a won level: it books the progress, plays the stars, fills the ball bar,
 * pays the coins and follows up with ads or popups. OnEnable resets the screen, books the level
 * and starts PlaySequence, which hands over to the repeating FillBar; a full bar leads to the ball
 * offer. Coins are paid by ClaimButtonPressed or GaveRewardToUser, and the shared coinsClaimed
 * flag lets one of them pay per showing. Progress, bar, balls and rank live in prefs, so the order
 * of reads and writes in OnEnable matters. Delayed steps are Invoke calls, cancelled by name.
 */
#include "game/progress/level_complete.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/analytics/analytics_manager.h"
#include "game/core/haptic_feedback.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"
#include "game/core/ui_manager.h"
#include "game/core/coin_ledger.h"
#include "game/ui_anim/royal_collecting_controller.h"
#include "game/menu/newmodeunlock.h"
#include "game/play/ball_skins.h"
#include "game/play/game_manager.h"
#include "game/progress/episode_selection.h"
#include "game/progress/level_manager.h"
#include "game/core/remote_setting.h"
#include "game/ui_anim/base_tween.h"

namespace {

using game::core::prefs;

using game::core::setActive;

// An unset reference is skipped, so a screen that lacks some of its texts still runs.
void setText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// The pref under this key is 0 while the ball is still to be won; GaveNewBallAsRewardToUser sets
// it to 1.
std::string ballKey(int i) { return std::string(MyConstants::kBallPrefix) + std::to_string(i); }

void showAd(AdController::AdType type) {
    if (AdController* ads = AdController::instance.get()) ads->ShowAd(type);
    else engine::Log::warning("no ad controller: an ad of the level-complete screen cannot show");
}

void interstitial() {
    // The state is set before the request, so it is already in place when the ad controller is
    // called.
    AdConstants::currentState = AdConstants::OnGameOver;
    showAd(AdController::INTERSTITIAL);
}

// Replaces just the name and texture of the sprite and leaves its other settings alone. A ball
// number outside the skin list keeps the picture that is there.
void setPicture(const engine::Ref<engine::ui::Image>& image, int ball) {
    const auto& skins = game::play::BallSkins::Default().skins();
    if (!image || ball < 0 || ball >= static_cast<int>(skins.size())) return;
    image->sprite.name = std::string_view(skins[static_cast<std::size_t>(ball)].name);
    image->sprite.texture = skins[static_cast<std::size_t>(ball)].texture;
}

}  // namespace

// Returns the component already on the panel or adds one, so repeated calls do not stack a second.
// A null panel gives null.
LevelComplete* LevelComplete::EnsureOn(engine::GameObject* panel) {
    if (!panel) return nullptr;
    if (auto* existing = panel->GetComponent<LevelComplete>()) return existing;
    return panel->AddComponent<LevelComplete>();
}

// The knob's horizontal scale carries the multiplier, cut down to a whole number of at least 1:
// 3.7 pays 3 and 0.4 pays 1. NaN and infinity count as 1. The clamp comes before the cast because
// converting a float beyond the range of int is undefined.
int LevelComplete::MultiplierOf(float knobScaleX) {
    if (!std::isfinite(knobScaleX)) return 1;
    return std::max(1, static_cast<int>(std::clamp(knobScaleX, 0.0f, 1000.0f)));
}

void LevelComplete::OnEnable() {
    if (watchAdButton1) watchAdButton1->interactable = true;
    stopNobAnimation = false;
    // A new showing may pay again, so the flag that blocks a second claim is cleared here.
    coinsClaimed = false;
    // A timer left from an earlier claim would otherwise bring back the button container that is
    // hidden below.
    CancelInvoke("showWayOn");
    setActive(SliderPanel, true);
    if (doubleRewardButton) doubleRewardButton->gameObject()->SetActive(true);
    setKnobAnimation(true);
    for (const auto& star : stars) setActive(star, false);
    setActive(buttonContainer, false);
    CheckAllBallGiven();
    // This has to come before UnlockNextLevel, so that the bar first shows the fill from before
    // this level and then visibly grows.
    ValuesSettingOnStart();
    UnlockNextLevel();
    // Picks the ball on offer, which the later offer and grant rely on through
    // currentUnlockedBallIndex.
    CheckAllBall();
    // A sequence from an earlier showing is stopped first, so that two of them don't play stars
    // and start the bar side by side.
    if (sequence_ >= 0) StopCoroutine(sequence_);
    sequence_ = StartCoroutine(PlaySequence());
    Invoke("SetValues", kSetValuesDelay, [this] { SetValues(); });
    prefs().SetInt(MyConstants::freeItemRThroughablePref, -1);
    MyConstants::checkLevelComplete = true;
    if (AdController* ads = AdController::instance.get()) ads->HideBannerAd(AdController::BANNER);
    prefs().SetInt(kIsBossLevelKey, 0);
}

// Takes back what OnEnable did for the time of the screen: the level-complete flag is cleared and
// the hidden banner is requested again. The bar's repeating timer ends too.
void LevelComplete::OnDisable() {
    MyConstants::checkLevelComplete = false;
    CancelInvoke("FillBar");
    if (AdController* ads = AdController::instance.get()) ads->ShowBannerAd(AdController::BANNER, false);
}

void LevelComplete::Update() {
    // While the flag is set the amount stays as it was, so the text does not change during the
    // pause after a claim.
    if (stopNobAnimation || !nobSlider) return;
    engine::GameObject* knob = nobSlider->child(0);
    if (!knob) return;
    xVal = knob->transform().localScale().x;
    // The amount follows the knob in every frame, and GaveRewardToUser pays the value left here.
    // With 50 coins and a knob scale of 3.7 the text reads GET 150.
    calculateRewardOnBonusLevel = CoinLedger::SaturatingAdd(0, rewardedCoins * MultiplierOf(xVal));
    setText(rewardedCoinsText, "GET " + std::to_string(calculateRewardOnBonusLevel));
}

// --- booking -------------------------------------------------------------------------------

void LevelComplete::UnlockNextLevel() {
    const std::string& key = MyConstants::currentLevelManagerStr;
    const int p = prefs().GetInt(key);
    // The level number counts from 0 while the stored progress counts from 1, hence the n + 1 in
    // the comparison below.
    const int n = GameManager::currentLevelNumber;
    // A rewardIndex of zero or less would break the division, so four steps are used instead.
    const float steps = rewardIndex > 0.0f ? rewardIndex : 4.0f;
    const int bar = prefs().GetInt(MyConstants::kFillRewardBarKey);
    startFillAmount = static_cast<float>(bar) / steps;
    // The target starts equal to the current fill. If the function returns early, FillBar then
    // finds nothing to fill.
    endFillAmount = startFillAmount;
    // Progress moves just when the newest open level was won. With p = 5, winning n = 4 stores 6,
    // while a replay of n = 2 changes nothing. Once p has reached the level total, the bar and the
    // rank stay put as well.
    if (p != n + 1 || p >= LevelManager::TotalLevels()) {
        engine::Log::info("level complete: " + key + " stays " + std::to_string(p) + " (level " + std::to_string(n + 1) +
                          " replayed or the last)");
        return;
    }
    prefs().SetInt(key, p + 1);
    prefs().SetInt(MyConstants::kFillRewardBarKey, bar + 1);
    // With four steps and a stored bar of 1, the fill runs from 0.25 to 0.5.
    endFillAmount = static_cast<float>(bar + 1) / steps;
    // Each first win lifts the leaderboard rank by one until the cap is reached.
    if (prefs().GetInt(kPlayerRankKey) < kRankCap) prefs().SetInt(kPlayerRankKey, prefs().GetInt(kPlayerRankKey) + 1);
    if (MyConstants::environmentActive == MyConstants::kFactory && (n == 3 || n == 7 || n == 11))
        engine::Log::info("analytics: Level_End Level_" + std::to_string(n + 1) + "_Completed");
    engine::Log::info("level complete: " + key + " " + std::to_string(p) + " -> " + std::to_string(p + 1));
}

void LevelComplete::CheckAllBall() {
    for (int i = 0; i < kBallsOnTheBar; ++i) {
        // The first ball in index order that is not yet owned becomes the one on offer. If all are
        // owned, the index and both pictures keep their earlier values.
        if (prefs().GetInt(ballKey(i)) != 0) continue;
        currentUnlockedBallIndex = i;
        const int shown = prefs().GetInt(MyConstants::ProgressKeyOf(MyConstants::kFactory)) == 2 ? 2 : i;
        setPicture(ballFillingImageOnLevelComplete, shown);
        setPicture(unlockNewBallImageOnCongratulationPanel, shown);
        return;
    }
}

// The first missing ball ends the check, so the picture is hidden only when every ball of the bar
// is owned.
void LevelComplete::CheckAllBallGiven() {
    for (int i = 0; i < kBallsOnTheBar; ++i)
        if (prefs().GetInt(ballKey(i)) == 0) return;
    if (ballFillingImageOnLevelComplete) ballFillingImageOnLevelComplete->gameObject()->SetActive(false);
}

// --- values, stars and the bar ---------------------------------------------------------------

void LevelComplete::showPercent(float fill) {
    if (ballFillingImage) ballFillingImage->setFillAmount(fill);
    // Rounds to the nearest percent, whereas FillBar cuts off while it counts. With three steps, a
    // fill of two thirds counts up to 66% and settles on 67%.
    setText(ballPercentageText, std::to_string(static_cast<int>(std::lround(fill * 100.0f))) + "%");
}

void LevelComplete::ValuesSettingOnStart() {
    UpdateCoins();
    const float steps = rewardIndex > 0.0f ? rewardIndex : 4.0f;
    // Read before the level is booked; UnlockNextLevel computes the same start value again and
    // adds the target.
    startFillAmount = static_cast<float>(prefs().GetInt(MyConstants::kFillRewardBarKey)) / steps;
    showPercent(startFillAmount);
    setActive(claimButtonContainerWithAd, true);
    if (claimButton) claimButton->gameObject()->SetActive(false);
}

void LevelComplete::SetValues() {
    // Both payouts start from the plain reward. While the knob runs, Update replaces the bonus
    // amount, and the claim amount stays at the plain one.
    calculateRewardOnClaimButton = calculateRewardOnBonusLevel = rewardedCoins;
    setText(rewardedCoinsText, "GET " + std::to_string(rewardedCoins));
    setText(finalScoreText, "+" + std::to_string(rewardedCoins));
    UpdateCoins();
}

void LevelComplete::UpdateCoins() { setText(totalCoinsText, std::to_string(CoinLedger::Balance())); }

void LevelComplete::showStar(int index) {
    SoundManager::Instance()->PlaySound(sounds::kStarCollect);
    // An index beyond the wired stars still gives the sound and the vibration, but shows nothing.
    if (index < static_cast<int>(stars.size())) setActive(stars[static_cast<std::size_t>(index)], true);
    if (HapticFeedback* haptics = HapticFeedback::instance.get()) haptics->MediumImpact();
    starCounter = index + 1;
}

engine::Coroutine LevelComplete::PlaySequence() {
    co_await engine::WaitForSeconds{0.1f};
    showStar(0);
    co_await engine::WaitForSeconds{0.5f};
    showStar(1);
    co_await engine::WaitForSeconds{0.5f};
    showStar(2);
    starCounter = 0;
    co_await engine::WaitForSeconds{0.25f};
    fillCounter = startFillAmount;
    // Any running fill is cancelled before the new repeat starts, since two timers would drive the
    // bar at double speed.
    CancelInvoke("FillBar");
    InvokeRepeating("FillBar", kFillFirst, kFillPeriod, [this] { FillBar(); });
}

void LevelComplete::FillBar() {
    // The fill is compared in whole percents, because repeated adding of 0.01 as a float does not
    // land exactly on the target.
    const auto percent = [](float f) { return static_cast<int>(f * 100.0f); };
    // A bar that has nothing to fill, or went past its target, stops as well.
    if (percent(fillCounter) >= percent(endFillAmount)) {
        CancelInvoke("FillBar");
        showPercent(endFillAmount);
        // The stored count decides here, not the fill on screen. With a rewardIndex of 4 the offer
        // comes once four first wins are stored. A full bar whose offer was missed is offered
        // again at the end of the next run, even after a replay.
        if (static_cast<float>(prefs().GetInt(MyConstants::kFillRewardBarKey)) >= rewardIndex)
            Invoke("showBallOffer", kOfferDelay, [this] { showBallOffer(); });
        return;
    }
    // One percent per tick, so going from 0.25 to 0.5 takes about 25 ticks.
    fillCounter += 0.01f;
    if (ballFillingImage) ballFillingImage->setFillAmount(fillCounter);
    setText(ballPercentageText, std::to_string(percent(fillCounter)) + "%");
}

void LevelComplete::showBallOffer() {
    setActive(unlockNewBallPanel, true);
    // The offer opens in its ready state; GaveNewBallAsRewardToUser later swaps readyToUnlock for
    // useIt.
    setActive(readyToUnlock, true);
    setActive(useIt, false);
    // The bar starts again whether or not the ball is taken.
    prefs().SetInt(MyConstants::kFillRewardBarKey, 0);
}

// --- claims --------------------------------------------------------------------------------

void LevelComplete::setKnobAnimation(bool on) {
    if (!nobSlider) return;
    // The knob may be driven by an Animation, an Animator or tweens, so all three kinds are
    // switched together. Missing ones are skipped.
    if (auto* animation = nobSlider->GetComponent<engine::Animation>()) animation->setEnabled(on);
    if (auto* animator = nobSlider->GetComponent<engine::Animator>()) animator->setEnabled(on);
    // A knob moved by tweens stops with them, so the multiplier on screen is the one paid.
    std::vector<BaseTween*> tweens;
    nobSlider->GetComponentsInChildren<BaseTween>(tweens, true);
    for (BaseTween* tween : tweens) tween->setEnabled(on);
}

void LevelComplete::flyCoins() {
    // The two calls take the icons in opposite order: the total comes first for the game manager,
    // the reward first for the collecting controller. The latter serves when there is no game
    // manager.
    if (GameManager* gm = GameManager::ins.get()) gm->PlayCoinsAnimation(totalCoinIcon.get(), rewardedCoinIcon.get());
    else RoyalCollectingController::Play(rewardedCoinIcon.get(), totalCoinIcon.get(), kCoinIcons);
}

// Pays the plain reward without an ad. Everything visible changes at once, while the way on, the
// ad and the popup wait for kAfterClaimDelay.
void LevelComplete::ClaimButtonPressed() {
    if (coinsClaimed) {
        engine::Log::info("level complete: coins already claimed on this screen");
        return;
    }
    // Set before anything is paid, so a second press or a late ad reward finds the claim spent.
    coinsClaimed = true;
    stopNobAnimation = true;
    setActive(SliderPanel, false);
    // The claim is spent: its buttons go, and the way on shows once the completion is counted.
    setActive(claimButtonContainerWithAd, false);
    Invoke("showWayOn", kAfterClaimDelay, [this] { setActive(buttonContainer, true); });
    setKnobAnimation(false);
    Invoke("wait1", kKnobFreeze, [this] { stopNobAnimation = false; });
    // The ledger is credited straight away, before any animation or ad. Just the total on screen
    // waits for the delayed UpdateCoins below, while the coins fly.
    CoinLedger::Change(CoinLedger::kLevelCompleteClaim, calculateRewardOnClaimButton);
    setText(rewardedCoinsText, "GET " + std::to_string(calculateRewardOnClaimButton));
    setText(finalScoreText, "+" + std::to_string(calculateRewardOnClaimButton));
    flyCoins();
    SoundManager::Instance()->PlaySound(sounds::kCoinSpawn);
    MyConstants::rewardXCoins = 1;
    Invoke("UpdateCoins", kCoinsRefreshDelay, [this] { UpdateCoins(); });
    // CallAd and ShowSomePopupToUser share one delay, with the ad queued first. CallAd adds 1 to
    // the completion counter itself, which allows for the level just won.
    Invoke("CallAd", kAfterClaimDelay, [this] { CallAd(); });
    Invoke("ShowSomePopupToUser", kAfterClaimDelay, [this] { ShowSomePopupToUser(); });
}

void LevelComplete::WatchAdButtonPressed(const std::string& reward) {
    // The knob is halted first, so the multiplier the player pressed on stays in view while the ad
    // is being prepared.
    setKnobAnimation(false);
    MyConstants::whichReward = reward;
    // Another press within the half second restarts the wait, so quick presses lead to one ad
    // request.
    CancelInvoke("wait2");
    Invoke("wait2", 0.5f, [this] { wait2(); });
}

void LevelComplete::wait2() {
    AdConstants::currentState = AdConstants::OnRewarded;
    showAd(AdController::REWARDED);
    // The knob moves again two seconds after the request, whatever became of the ad.
    Invoke("wait3", 2.0f, [this] { setKnobAnimation(true); });
}

// Pays the multiplied reward. Unlike the plain claim it shows the way on at once and goes on to
// the mode check instead of CallAd and the popup.
void LevelComplete::GaveRewardToUser() {
    if (coinsClaimed) {
        engine::Log::info("level complete: coins already claimed on this screen");
        return;
    }
    coinsClaimed = true;
    setActive(buttonContainer, true);
    setActive(claimButtonContainerWithAd, false);
    if (doubleRewardButton) doubleRewardButton->gameObject()->SetActive(false);
    setActive(SliderPanel, false);
    // Books the amount that Update last worked out from the knob, under its own ledger reason.
    CoinLedger::Change(CoinLedger::kLevelCompleteDouble, calculateRewardOnBonusLevel);
    setText(rewardedCoinsText, std::to_string(calculateRewardOnBonusLevel));
    setText(finalScoreText, "+" + std::to_string(calculateRewardOnBonusLevel));
    Invoke("UpdateCoins", kAfterClaimDelay, [this] { UpdateCoins(); });
    flyCoins();
    // Queued under the name wait4, which is the name CancelInvokeFunction uses to call the mode
    // check off.
    Invoke("wait4", kAfterClaimDelay, [this] { CheckForNextMode(); });
    MyConstants::rewardXCoins = 1;
}

void LevelComplete::GaveNewBallAsRewardToUser() {
    setActive(readyToUnlock, false);
    setActive(useIt, true);
    setKnobAnimation(true);
    setActive(unlockNewBallPanel, false);
    setActive(congratulationsPanel, true);
    // The ball is marked as owned and made the current one in the same step. On the next showing
    // CheckAllBall therefore moves on to the next ball that is missing.
    prefs().SetInt(ballKey(currentUnlockedBallIndex), 1);
    prefs().SetInt(MyConstants::kCurrentBallKey, currentUnlockedBallIndex);
    MyConstants::SetTotalScore(MyConstants::kTotalUnlockKey, 1);
    AnalyticsManager::Instance()->LevelsAnalytics("BallFill", currentUnlockedBallIndex, AnalyticsManager::BallFill_Menu);
}

// Blocks the ad button for two seconds. The timer bears the method's name but runs the lambda,
// which enables the button again and does not repeat. OnEnable also enables it, so a new showing
// starts with a usable button.
void LevelComplete::Delay() {
    if (watchAdButton1) watchAdButton1->interactable = false;
    Invoke("Delay", 2.0f, [this] {
        if (watchAdButton1) watchAdButton1->interactable = true;
    });
}

void LevelComplete::NoThanksButtonPressed() { setActive(unlockNewBallPanel, false); }

void LevelComplete::UseItButtonOnCongratulationPanel() {
    setActive(congratulationsPanel, false);
    // The pref was already written when the ball was granted; this changes the ball in the running
    // game, if there is one.
    if (GameManager* gm = GameManager::ins.get()) gm->SetMaterialOfBall(currentUnlockedBallIndex);
}

void LevelComplete::ExitButtonOnCongratulationPanel() {
    setActive(congratulationsPanel, false);
    if (sequence_ >= 0) StopCoroutine(sequence_);
    // Plays the stars and the fill once more from the values of this showing. With a positive
    // rewardIndex the offer does not come back, because showBallOffer has set the stored bar to 0.
    sequence_ = StartCoroutine(PlaySequence());
}

void LevelComplete::InvokeStartRewardCounter() {
    // Cancelled first so that a second call does not leave two timers counting at once.
    CancelInvoke("CalculateScore");
    InvokeRepeating("CalculateScore", 0.5f, 0.005f, [this] { CalculateScore(); });
}

// One coin sound per tick until the limit is met, then the repeat ends itself. Counting from 0
// with a limit of 10 gives ten sounds.
void LevelComplete::CalculateScore() {
    if (counting >= coinCounterLimit) {
        CancelInvoke("CalculateScore");
        return;
    }
    SoundManager::Instance()->PlaySound(sounds::kCoinSpawn);
    ++counting;
}

void LevelComplete::RateUscallBack() {
    // Prompts at counter values 0, 3, 6 and so on. The counter also rises when there is no ad
    // controller to show the prompt.
    if (MyConstants::rateUsCounter % 3 == 0)
        if (AdController* ads = AdController::instance.get()) ads->PromptRateMenu(false);
    ++MyConstants::rateUsCounter;
}

// Sets the rank to 1 whatever was stored; the climb by one per first win is done in
// UnlockNextLevel.
void LevelComplete::CalculatePlayeraRank() { prefs().SetInt(kPlayerRankKey, 1); }

void LevelComplete::CancelInvokeFunction() { CancelInvoke("wait4"); }

// --- after the claims ----------------------------------------------------------------------------

void LevelComplete::CallAd() {
    const int completed = MyConstants::GetLevelCompleteCounter(MyConstants::levelCompleteCounterPref);
    // Ads start with the level whose count equals the threshold. With a threshold of 3, one
    // completed level gives 2 <= 2 and returns, while two give 3 and go on. adsCounter does not
    // move before that.
    if (completed + 1 <= MyConstants::gameover_Ad_AfterLevelNumber - 1) return;
    // The counter walks through a cycle of five claims: interstitial, nothing, leaderboard with
    // interstitial, rating prompt, interstitial. The last step sets it back to 0, and so does any
    // value outside 0 to 3.
    const int k = MyConstants::adsCounter++;
    switch (k) {
        case 0: interstitial(); break;
        case 1: break;
        case 2:
            UI_Manager::Show(panels::kLeaderboardPopup);
            setActive(leaderboardbtn, true);
            interstitial();
            break;
        case 3:
            if (AdController* ads = AdController::instance.get()) ads->PromptRateMenu(false);
            break;
        default:
            interstitial();
            MyConstants::adsCounter = 0;
            break;
    }
}

void LevelComplete::ShowSomePopupToUser() {
    // Without a game manager the completion counter is updated right here, so the level still
    // counts.
    if (GameManager* gm = GameManager::ins.get()) gm->GiveSomeRewardToUsers();
    else MyConstants::SetLevelCompleteCounter(MyConstants::levelCompleteCounterPref, 1);
}

void LevelComplete::CheckForNextMode() {
    if (!progress::RemoteFlag("isNewModeSelectionPopupShow", true)) return;
    EpisodeSelection* carousel = EpisodeSelection::OnPanel();
    // Without a carousel the check treats mode 0 as the one currently unlocked.
    const int u = carousel ? carousel->unlockedEpisodeNumber : 0;
    const char* rows[] = {MyConstants::kFactory, MyConstants::kShipyard, MyConstants::kTrain, MyConstants::kBeach,
                          MyConstants::kRandomMode};
    for (int k = 0; k < 5; ++k) {
        // The row must be the unlocked mode and have a progress of at least 5, so one call
        // announces at most one mode.
        if (prefs().GetInt(MyConstants::ProgressKeyOf(rows[k])) < 5 || k != u) continue;
        const std::string popupKey = MyConstants::modePopup + std::to_string(k);
        if (prefs().GetInt(popupKey) != 0) continue;
        // The popup pref makes each announcement a one-time event. For k = 1 it sets the popup key
        // ending in 1 and opens the episode key ending in 2.
        prefs().SetInt(popupKey, 1);
        prefs().SetInt(MyConstants::episodePref + std::to_string(k + 1), 1);
        UI_Manager::Show(panels::kNewModeUnlock);
        if (engine::GameObject* panel = UI_Manager::Find(panels::kNewModeUnlock))
            if (auto* announcement = panel->GetComponent<newmodeunlock>()) announcement->ShowMode(k);
    }
    // The sixth mode stands outside the table: it needs a progress of 5 in danger mode and opens
    // its episode key without showing a panel.
    if (prefs().GetInt(MyConstants::ProgressKeyOf(MyConstants::kDangerMode)) >= 5 && u == 5 &&
        prefs().GetInt(MyConstants::modePopup + "5") == 0)
        prefs().SetInt(MyConstants::episodePref + "6", 1);
}

// Registers wired references, tuning values and button handlers under their names. Timers such as
// FillBar or wait2 need no entry, because each Invoke passes its own callback.
void LevelComplete::reflect(engine::Reflector<LevelComplete>& r) {
    r.field("stars", &LevelComplete::stars)
        .field("buttonContainer", &LevelComplete::buttonContainer)
        .field("claimButtonContainerWithAd", &LevelComplete::claimButtonContainerWithAd)
        .field("claimButton", &LevelComplete::claimButton)
        .field("doubleRewardButton", &LevelComplete::doubleRewardButton)
        .field("watchAdButton1", &LevelComplete::watchAdButton1)
        .field("SliderPanel", &LevelComplete::SliderPanel)
        .field("nobSlider", &LevelComplete::nobSlider)
        .field("rewardedCoinIcon", &LevelComplete::rewardedCoinIcon)
        .field("totalCoinIcon", &LevelComplete::totalCoinIcon)
        .field("rewardedCoinsText", &LevelComplete::rewardedCoinsText)
        .field("finalScoreText", &LevelComplete::finalScoreText)
        .field("totalCoinsText", &LevelComplete::totalCoinsText)
        .field("ballFillingImage", &LevelComplete::ballFillingImage)
        .field("ballPercentageText", &LevelComplete::ballPercentageText)
        .field("ballFillingImageOnLevelComplete", &LevelComplete::ballFillingImageOnLevelComplete)
        .field("unlockNewBallImageOnCongratulationPanel", &LevelComplete::unlockNewBallImageOnCongratulationPanel)
        .field("unlockNewBallPanel", &LevelComplete::unlockNewBallPanel)
        .field("readyToUnlock", &LevelComplete::readyToUnlock)
        .field("useIt", &LevelComplete::useIt)
        .field("congratulationsPanel", &LevelComplete::congratulationsPanel)
        .field("leaderboardbtn", &LevelComplete::leaderboardbtn)
        .field("rewardIndex", &LevelComplete::rewardIndex)
        .field("rewardedCoins", &LevelComplete::rewardedCoins)
        .field("coinCounterLimit", &LevelComplete::coinCounterLimit)
        .field("counting", &LevelComplete::counting)
        .field("starCounter", &LevelComplete::starCounter)
        .field("currentUnlockedBallIndex", &LevelComplete::currentUnlockedBallIndex)
        .field("startFillAmount", &LevelComplete::startFillAmount)
        .field("endFillAmount", &LevelComplete::endFillAmount)
        .field("fillCounter", &LevelComplete::fillCounter)
        .field("xVal", &LevelComplete::xVal)
        .field("calculateRewardOnClaimButton", &LevelComplete::calculateRewardOnClaimButton)
        .field("calculateRewardOnBonusLevel", &LevelComplete::calculateRewardOnBonusLevel)
        .field("stopNobAnimation", &LevelComplete::stopNobAnimation)
        .field("coinsClaimed", &LevelComplete::coinsClaimed)
        .method("ClaimButtonPressed", &LevelComplete::ClaimButtonPressed)
        .method("WatchAdButtonPressed", &LevelComplete::WatchAdButtonPressed)
        .method("Delay", &LevelComplete::Delay)
        .method("NoThanksButtonPressed", &LevelComplete::NoThanksButtonPressed)
        .method("UseItButtonOnCongratulationPanel", &LevelComplete::UseItButtonOnCongratulationPanel)
        .method("ExitButtonOnCongratulationPanel", &LevelComplete::ExitButtonOnCongratulationPanel)
        .method("InvokeStartRewardCounter", &LevelComplete::InvokeStartRewardCounter)
        .method("RateUscallBack", &LevelComplete::RateUscallBack)
        .method("CalculatePlayeraRank", &LevelComplete::CalculatePlayeraRank)
        .method("GaveRewardToUser", &LevelComplete::GaveRewardToUser)
        .method("GaveNewBallAsRewardToUser", &LevelComplete::GaveNewBallAsRewardToUser)
        .method("CancelInvokeFunction", &LevelComplete::CancelInvokeFunction)
        .method("CallAd", &LevelComplete::CallAd)
        .method("UpdateCoins", &LevelComplete::UpdateCoins);
}
