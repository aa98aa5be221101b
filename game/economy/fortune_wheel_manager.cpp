/*
 * Runs the prize wheel, from offering a spin to paying it out. OnEnable chooses between a free
 * spin and one for a video, and TurnWheel draws the sector and fixes the final angle before
 * anything moves. Update then eases the wheel to that angle over kSpinSeconds, and on arrival
 * GiveAwardByAngle finds the sector from the resting angle and grants a ball or coins. _isStarted
 * marks a turning wheel and awardPending_ an unpaid spin, so each spin pays at most once.
 */
#include "game/economy/fortune_wheel_manager.h"
#include "engine/object/reflector.h"
#include "game/core/shortcuts.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/platform/random.h"
#include "engine/runtime/engine.h"
#include "engine/time/clock.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/run_state.h"
#include "game/core/scene_names.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"
#include "game/core/ui_manager.h"
#include "game/core/coin_ledger.h"
#include "game/economy/reward_balls.h"
#include "game/ui_anim/royal_collecting_controller.h"
#include "game/economy/wheel_face.h"
#include "game/play/game_manager.h"

engine::Ref<FortuneWheelManager> FortuneWheelManager::instance;

namespace {

using game::core::setActive;

// Largest tilt of the pin to either side, in degrees, at the start of a spin.
constexpr float kPinSwing = 12.0f;

}  // namespace

// Matches whole degrees exactly, with no nearest-sector search; an angle not in the table gives
// null, which the caller has to handle.
const FortuneWheelManager::Sector* FortuneWheelManager::SectorAt(int a) {
    for (const Sector& s : kSectors)
        if (s.angle == a) return &s;
    return nullptr;
}

// A smootherstep curve: the wheel starts and stops with no speed and is halfway round at half
// time, as u = 0.5 gives 0.125 * 4 = 0.5. The clamp holds the result at 1 for times past
// kSpinSeconds.
float FortuneWheelManager::Ease(float t) {
    const float u = t / kSpinSeconds;
    return std::clamp(u * u * u * (u * (6.0f * u - 15.0f) + 10.0f), 0.0f, 1.0f);
}

void FortuneWheelManager::Awake() { instance = this; }

// Leaves the reference alone if another wheel has taken it over in the meantime.
void FortuneWheelManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void FortuneWheelManager::OnEnable() {
    // The panel is built shown and hidden at once; only a shown, wired panel is a visit.
    if (!wired()) return;
    // A non-zero preference means the free spin was already offered, so the choice is a video or
    // leaving.
    if (MyConstants::GetSpinner(MyConstants::spinnerPref) != 0) {
        setActive(spinButton, false);
        setActive(closeButton, false);
        setActive(watchAdButton, true);
        setActive(noThanksButton, true);
    } else {
        setActive(spinButton, true);
        setActive(closeButton, false);
        setActive(watchAdButton, false);
        setActive(noThanksButton, false);
        // Spent as it is offered: leaving without spinning loses it.
        MyConstants::SetSpinner(MyConstants::spinnerPref);
    }
    // A panel shown again in the middle of a spin must not offer the way out; GiveAwardByAngle
    // brings the button back.
    if (!_isStarted) setActive(Backbutton, true);
    wheel_face::Ensure(*this, *Circle, wheelDiameter);
    Update_Coins();
    CheckAvailBall();
}

void FortuneWheelManager::TurnWheel() {
    // A second press while turning (or a press on a hidden button) starts nothing.
    if (_isStarted) return;
    if (spinButton && !spinButton->activeInHierarchy()) return;
    _currentLerpRotationTime = 0.0f;
    _sectorsAngles = kSectorAngles;
    // The outcome is settled here and the animation merely leads to it. The number is used as an
    // index, so it has to stay below the size of _sectorsAngles.
    const int i = engine().random().Range(0, static_cast<int>(_sectorsAngles.size()));
    drawnSector = i;
    // Negative, so the wheel turns towards smaller angles. kFullTurns must be a multiple of 360
    // for the drawn angle to survive the reduction in Update: were it 1800, an angle of 30 would
    // give -1830, which reduces to -30.
    _finalAngle = -(_sectorsAngles[static_cast<std::size_t>(i)] + kFullTurns);
    _isStarted = true;
    awardPending_ = true;
    setActive(Backbutton, false);
    setActive(coinsPanel, false);
    SoundManager::Instance()->PlaySound(sounds::kSpinner);
}

// Each frame places the wheel from the total time elapsed rather than adding to its angle, so the
// frame rate does not affect where it stops.
void FortuneWheelManager::Update() {
    if (!_isStarted) return;
    setActive(spinButton, false);
    _currentLerpRotationTime += engine().clock().deltaTime();
    bool finished = false;
    if (_currentLerpRotationTime > kSpinSeconds) {
        _currentLerpRotationTime = kSpinSeconds;
        finished = true;
    }
    const float e = Ease(_currentLerpRotationTime);
    setCircleAngle(_startAngle + (_finalAngle - _startAngle) * e);
    // The pin shakes quickly and settles as the wheel nears its goal: the swing is scaled by 1 -
    // e, so halfway through it reaches at most 6 degrees.
    setPinTilt(std::sin(_currentLerpRotationTime * 40.0f) * kPinSwing * (1.0f - e));
    if (finished) {
        _isStarted = false;
        // The resting angle without the full turns shows the same picture and is where the next
        // spin starts. It has to be set before GiveAwardByAngle, which reads it. fmod keeps the
        // sign, so the result is zero or negative.
        _startAngle = std::fmod(_finalAngle, 360.0f);
        setCircleAngle(_startAngle);
        setPinTilt(0.0f);
        GiveAwardByAngle();
    }
}

void FortuneWheelManager::GiveAwardByAngle() {
    if (!awardPending_) return;
    awardPending_ = false;
    // The cast drops any fraction, so sector angles have to be whole degrees, and the table must
    // hold them with the sign they have here, such as -30.
    const int a = static_cast<int>(_startAngle);
    const Sector* sector = SectorAt(a);
    // With no matching sector nothing is granted, but the way out is restored at once so the
    // player is not stuck on the panel.
    if (!sector) {
        setActive(Backbutton, true);
        return;
    }
    // A sector whose ball is already owned pays its coins instead, matching the pictures that
    // CheckAvailBall puts on the wheel.
    if (sector->ball != 0 && !reward_balls::Owned(sector->ball)) GaveBallToUser(sector->ball);
    else GaveCoinsToUser(sector->coins);
    CancelInvoke("ShowBackButton");
    Invoke("ShowBackButton", kBackButtonDelay, [this] { setActive(Backbutton, true); });
}

// The full amount is credited at once, and the label showing the total catches up after
// kCoinsLabelDelay.
void FortuneWheelManager::GaveCoinsToUser(int coins) {
    setActive(coinsPanel, true);
    CurrentCoinsAmount = coins;
    // The number of icons in the coin effect, not the payout: 50 coins give 50 / 10 + 7 = 12
    // icons.
    calculateReward = coins / 10 + 7;
    if (coinsText) coinsText->text = "+" + std::to_string(coins);
    RoyalCollectingController::Play(startPosCoins.get(), endPosCoins.get(), calculateReward);
    CoinLedger::Credit(kLedgerFeature, coins);
    CancelInvoke("Update_Coins");
    Invoke("Update_Coins", kCoinsLabelDelay, [this] { Update_Coins(); });
}

// Marks the ball as owned without putting it in use; ballSelectedIndex remembers it for the button
// on the congratulation panel. CheckAvailBall must follow MarkOwned so that the sector changes to
// its coin picture.
void FortuneWheelManager::GaveBallToUser(int ball) {
    reward_balls::MarkOwned(ball);
    ballSelectedIndex = ball;
    setActive(unlockBallPanelCongratulation, true);
    if (ballIcon) ballIcon->sprite = reward_balls::PictureOf(ball);
    CheckAvailBall();
}

// Shows the ball on its sector while it can still be won and the coins once it is owned.
void FortuneWheelManager::CheckAvailBall() {
    const auto show = [](int ball, const engine::Ref<engine::GameObject>& ballImage,
                         const engine::Ref<engine::GameObject>& coinImage) {
        const bool owned = reward_balls::Owned(ball);
        setActive(ballImage, !owned);
        setActive(coinImage, owned);
    };
    show(20, ball20Image, coin20Image);
    show(19, ball19Image, coin19Image);
    show(18, ball18Image, coin18Image);
}

// The reward name is set at once and the ad follows after kAdDelay. Cancelling the pending call
// means that repeated presses within the delay lead to one ad.
void FortuneWheelManager::WatchAd(const std::string& reward) {
    MyConstants::whichReward = reward;
    CancelInvoke("wait1");
    Invoke("wait1", kAdDelay, [] {
        AdConstants::currentState = AdConstants::OnRewarded;
        if (AdController* ads = AdController::instance.get()) ads->ShowAd(AdController::REWARDED);
        else engine::Log::warning("no ad controller: the video for a spin cannot show");
    });
}

// Brings back the spin button rather than starting a spin; TurnWheel refuses while that button is
// hidden, so it has to be shown first.
void FortuneWheelManager::GaveRewardToUser() {
    setActive(watchAdButton, false);
    setActive(noThanksButton, false);
    setActive(spinButton, true);
    setActive(closeButton, false);
}

void FortuneWheelManager::UseItButtonOnCongratulationPanel() {
    reward_balls::OwnAndUse(ballSelectedIndex);
    setActive(unlockBallPanelCongratulation, false);
}

void FortuneWheelManager::ExitButtonOnCongratulationPanel() { setActive(unlockBallPanelCongratulation, false); }

// Moves on to the next level, but only while enableSpinnerDialogue is set. The flag is cleared on
// the way, so a second press cannot raise the level number again.
void FortuneWheelManager::CloseButtonPressed() {
    if (!MyConstants::enableSpinnerDialogue) return;
    GameManager::currentLevelNumber += 1;
    UI_Manager::SwitchScene(scenes::kGameplayIndex);
    MyConstants::enableSpinnerDialogue = false;
    UI_Manager::Show(panels::kLoading);
    UI_Manager::Hide(panels::kMainMenu);
    UI_Manager::Show(panels::kHudBar);
}

void FortuneWheelManager::Update_Coins() {
    if (totalCoinsText) totalCoinsText->text = std::to_string(CoinLedger::Balance());
}

// Turns about the z axis, in degrees; a missing Circle is skipped.
void FortuneWheelManager::setCircleAngle(float degrees) {
    if (Circle) Circle->transform().setLocalEulerAngles({0.0f, 0.0f, degrees});
}

void FortuneWheelManager::setPinTilt(float degrees) {
    if (Pin) Pin->transform().setLocalEulerAngles({0.0f, 0.0f, degrees});
}

void FortuneWheelManager::reflect(engine::Reflector<FortuneWheelManager>& r) {
    r.field("_isStarted", &FortuneWheelManager::_isStarted)
        .field("_finalAngle", &FortuneWheelManager::_finalAngle)
        .field("_startAngle", &FortuneWheelManager::_startAngle)
        .field("_currentLerpRotationTime", &FortuneWheelManager::_currentLerpRotationTime)
        .field("Pin", &FortuneWheelManager::Pin)
        .field("Circle", &FortuneWheelManager::Circle)
        .field("CurrentCoinsAmount", &FortuneWheelManager::CurrentCoinsAmount)
        .field("calculateReward", &FortuneWheelManager::calculateReward)
        .field("Backbutton", &FortuneWheelManager::Backbutton)
        .field("unlockBallPanelCongratulation", &FortuneWheelManager::unlockBallPanelCongratulation)
        .field("coinsPanel", &FortuneWheelManager::coinsPanel)
        .field("hintsPanel", &FortuneWheelManager::hintsPanel)
        .field("watchAdButton", &FortuneWheelManager::watchAdButton)
        .field("spinButton", &FortuneWheelManager::spinButton)
        .field("closeButton", &FortuneWheelManager::closeButton)
        .field("noThanksButton", &FortuneWheelManager::noThanksButton)
        .field("totalCoinsText", &FortuneWheelManager::totalCoinsText)
        .field("coinsText", &FortuneWheelManager::coinsText)
        .field("hintsText", &FortuneWheelManager::hintsText)
        .field("ball20Image", &FortuneWheelManager::ball20Image)
        .field("coin20Image", &FortuneWheelManager::coin20Image)
        .field("ball19Image", &FortuneWheelManager::ball19Image)
        .field("coin19Image", &FortuneWheelManager::coin19Image)
        .field("ball18Image", &FortuneWheelManager::ball18Image)
        .field("coin18Image", &FortuneWheelManager::coin18Image)
        .field("ballIcon", &FortuneWheelManager::ballIcon)
        .field("startPosCoins", &FortuneWheelManager::startPosCoins)
        .field("endPosCoins", &FortuneWheelManager::endPosCoins)
        .field("ballSelectedIndex", &FortuneWheelManager::ballSelectedIndex)
        .field("drawnSector", &FortuneWheelManager::drawnSector)
        .field("wheelDiameter", &FortuneWheelManager::wheelDiameter)
        .method("TurnWheel", &FortuneWheelManager::TurnWheel)
        .method("WatchAd", &FortuneWheelManager::WatchAd)
        .method("GaveRewardToUser", &FortuneWheelManager::GaveRewardToUser)
        .method("UseItButtonOnCongratulationPanel", &FortuneWheelManager::UseItButtonOnCongratulationPanel)
        .method("ExitButtonOnCongratulationPanel", &FortuneWheelManager::ExitButtonOnCongratulationPanel)
        .method("CloseButtonPressed", &FortuneWheelManager::CloseButtonPressed)
        .method("Update_Coins", &FortuneWheelManager::Update_Coins)
        .method("CheckAvailBall", &FortuneWheelManager::CheckAvailBall);
}

namespace {
// Evaluated for its side effect: it registers ResetStatics during static initialization, and the
// value itself is not read.
[[maybe_unused]] const bool kFortuneWheelManagerRunStateListed = game::ListRunStateReset(&FortuneWheelManager::ResetStatics);
}  // namespace
