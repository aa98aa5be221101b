/*
 * Handles the buttons of a level's screens: the handlers show or hide panels through UI_Manager,
 * pass operations by name to the level controller and, where needed, change the music, the banner
 * or the menu. Awake makes the object outlive scene loads, prepares the shared can material and
 * schedules the delayed activation of manager. The rewarded-video handlers store the reward name
 * in MyConstants::whichReward before wait1 sets the ad state and asks the ad controller. reflect
 * publishes the handlers under string names, so they can be called without a compile-time link to
 * this class.
 */
#include "game/launcher/gameplay_manager.h"

#include "engine/object/reflector.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "engine/platform/platform.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "engine/log/log.h"
#include "game/core/my_constants.h"
#include "game/core/coin_ledger.h"
#include "game/core/reflected_call.h"
#include "game/core/panel_names.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"
#include "game/core/ui_manager.h"
#include "game/launcher/level_controller.h"

namespace {
// Stars and stripes for the cans of the American north; elsewhere the cans keep their own labels.
engine::TextureDesc americaCanTexture() {
    engine::TextureDesc t;
    t.kind = engine::TextureKind::Label;
    // Colour components run from 0 to 1 with alpha last: blue is the primary colour, red the
    // secondary and white the accent.
    t.primary = {0.12f, 0.20f, 0.55f, 1.0f};
    t.secondary = {0.85f, 0.12f, 0.16f, 1.0f};
    t.accent = {1.0f, 1.0f, 1.0f, 1.0f};
    t.label = "USA";
    return t;
}
}  // namespace

void GameplayManager::Awake() {
    DependencyInjection<GameplayManager>::Awake();
    engine::DontDestroyOnLoad(gameObject());
    // A material assigned beforehand is kept and only has its glossiness overwritten. From here on
    // canMaterial is set, which CheckTimeZone needs.
    if (!canMaterial) canMaterial = engine::MakeMaterial("can");
    canMaterial->glossiness = 0.6f;
    // The built-in look is a fallback: a texture that was set beforehand wins. This has to come
    // before CheckTimeZone, which puts one of the two textures on the material.
    if (!canTextureForAmerica.textured()) canTextureForAmerica = americaCanTexture();
    CheckTimeZone();
    // showManager tests manager when the 3 seconds are over, not now, so an object assigned in the
    // meantime is still switched on.
    Invoke("showManager", kShowManagerDelay, [this] { showManager(); });
}

void GameplayManager::showManager() {
    if (manager) manager->SetActive(true);
}

void GameplayManager::hideLevelEndPanels() {
    UI_Manager::Hide(panels::kBallSelection);
    UI_Manager::Hide(panels::kLevelFail);
}

void GameplayManager::PauseButtonPressed() {
    // The guard covers only the two animation calls; the sound plays even when there is no level
    // controller.
    if (game::core::firstInstance(game::launcher::kLevelControllerType)) {
        game::launcher::tellLevelController("PlayButtonAnimationOnHud", false);
        game::launcher::tellLevelController("PlayButtonAnimationOnHudContainer", true);
    }
    SoundManager::Instance()->PlaySound(sounds::kSetting);
}

// Sends the reverse of the two flags that PauseButtonPressed sends (false/true there, true/false
// here), so the pair has to be changed together.
void GameplayManager::ResumeButtonPressed() {
    if (game::core::firstInstance(game::launcher::kLevelControllerType)) {
        game::launcher::tellLevelController("PlayButtonAnimationOnHud", true);
        game::launcher::tellLevelController("PlayButtonAnimationOnHudContainer", false);
    }
}

void GameplayManager::HomeButtonPressed() {
    hideLevelEndPanels();
    game::launcher::tellLevelController("HomeButtonPressed");
    SoundManager::Instance()->PlayMusic(sounds::kMainMenuMusic);
    // With no ad controller only the banner call is skipped; the panels, the level controller and
    // the music have already been dealt with.
    if (AdController* ads = AdController::instance.get()) ads->ShowBannerAd(AdController::BANNER, false);
}

// Going home from the pause screen also stores the tutorial as done, whichever level is being
// played. The pause flags are reversed before the controller is told to go home.
void GameplayManager::HomeButtonPressedOnPause() {
    engine().prefs().SetString(MyConstants::kTutorialDoneKey, MyConstants::kYes);
    ResumeButtonPressed();
    HomeButtonPressed();
}

void GameplayManager::NextButtonPressed() {
    hideLevelEndPanels();
    game::launcher::tellLevelController("NextButtonPressed");
}

void GameplayManager::RestartButtonPressed() {
    hideLevelEndPanels();
    game::launcher::tellLevelController("RestartButtonPressed");
}

// The controller gets the restart first and the reversed pause flags second, the opposite order to
// HomeButtonPressedOnPause.
void GameplayManager::RestartButtonPressedOnPause() {
    RestartButtonPressed();
    ResumeButtonPressed();
}

void GameplayManager::BallSelectionButton() { UI_Manager::Show(panels::kBallSelection); }

namespace {
// Takes the same steps as HomeButtonPressed, but with the controller operation as a parameter. It
// hides the two panels itself because hideLevelEndPanels is a private member that a free function
// cannot call, so a change to that list of panels has to be made here too.
void goHomeWith(const char* home) {
    UI_Manager::Hide(panels::kBallSelection);
    UI_Manager::Hide(panels::kLevelFail);
    game::launcher::tellLevelController(home);
    SoundManager::Instance()->PlayMusic(sounds::kMainMenuMusic);
    if (AdController* ads = AdController::instance.get()) ads->ShowBannerAd(AdController::BANNER, false);
}

// The menu's controller opens the feature when the menu scene is up; while the level is still
// shown there is none, and the call does nothing.
void askMenu(const char* operation) { game::core::callOnFirst("Startobject", operation); }
}  // namespace

void GameplayManager::HomeButtonPressedOnTutorial() { goHomeWith("HomeButtonPressedOnTutorialEnd"); }

void GameplayManager::HomeButtonPressedOnDailyLevel() { goHomeWith("HomeButtonPressedOnDailyLevel"); }

// The four Play...Mode handlers share one shape: tell the level controller, hide the offer's own
// popup and the level-complete panel, then ask the menu. The menu request is made once and not
// repeated here, so it reaches only a "Startobject" that exists at that moment.
void GameplayManager::PlayMultiplayerMode() {
    game::launcher::tellLevelController("PlayMultiplayerMode");
    UI_Manager::Hide(panels::kMultiplayerPopup);
    UI_Manager::Hide(panels::kLevelComplete);
    askMenu("MultiplayerPanelShow");
}

void GameplayManager::PlaySpinnerMode() {
    game::launcher::tellLevelController("PlaySpinnerMode");
    UI_Manager::Hide(panels::kSpinnerPopup);
    UI_Manager::Hide(panels::kLevelComplete);
    askMenu("ShowSpinner");
}

void GameplayManager::PlayScratcherMode() {
    game::launcher::tellLevelController("PlayScratcherMode");
    UI_Manager::Hide(panels::kScratcherPopup);
    UI_Manager::Hide(panels::kLevelComplete);
    askMenu("ShowScratcher");
}

void GameplayManager::PlayLeaderboardMode() {
    game::launcher::tellLevelController("PlayLeaderboardMode");
    UI_Manager::Hide(panels::kLeaderboardPopup);
    UI_Manager::Hide(panels::kLevelComplete);
    askMenu("ShowLeaderBoard");
}

// Declining closes the bonus offer itself as well as the ball selection;
// YesBonusLevelButtonPressed hides only the ball selection.
void GameplayManager::NoThanksButtonPressed() {
    UI_Manager::Hide(panels::kBallSelection);
    UI_Manager::Hide(panels::kBonusLevel);
}

void GameplayManager::YesBonusLevelButtonPressed() { UI_Manager::Hide(panels::kBallSelection); }

void GameplayManager::SkipLevelButtonPressed() {
    // The charge comes first and decides everything: when it is refused, the stored level, the
    // panels and the controller all stay untouched.
    if (!CoinLedger::Charge(CoinLedger::kSkipLevel, kSkipLevelPrice)) return;
    // The second argument is an amount to add, not a new total (ItemSelectionMultiplayer::Buy
    // passes a negative price the same way), so a stored 7 becomes 8.
    MyConstants::SetTotalScore(MyConstants::currentLevelManagerStr, 1);
    hideLevelEndPanels();
    game::launcher::tellLevelController("NextButtonPressed");
}

// Each press replaces the waiting timer, and the last reward name wins because it is stored at
// once. Presses at 0, 0.05 and 0.08 s lead to one request at 0.18 s. The name given to
// CancelInvoke must match the one given to Invoke, or the earlier timers would stay alive.
void GameplayManager::WatchAd(const std::string& reward) {
    MyConstants::whichReward = reward;
    CancelInvoke("wait1");
    Invoke("wait1", kRewardedAdDelay, [this] { wait1(); });
}

// Expects whichReward to be set by the caller, as both WatchAd and WatchRewardedAd do. The state
// is set before ShowAd so that it is already in place when the ad controller starts work.
void GameplayManager::wait1() {
    AdConstants::currentState = AdConstants::OnRewarded;
    if (AdController* ads = AdController::instance.get()) {
        ads->ShowAd(AdController::REWARDED);
    } else {
        engine::Log::warning("no ad controller: the rewarded video for '" + MyConstants::whichReward + "' cannot show");
    }
}

// Makes the request within the call itself, without the 0.1 s timer of WatchAd.
void GameplayManager::WatchRewardedAd(const std::string& reward) {
    MyConstants::whichReward = reward;
    wait1();
}

void GameplayManager::CheckTimeZone() {
    // The method is reflected, so it can be called by name before Awake has made the material.
    if (!canMaterial) return;
    // The zone is matched as a whole name: "AKST" selects the American texture, while "PST" or
    // "CET" selects the default one.
    canMaterial->mainTexture =
        engine().platform().device.timeZone == kAmericaTimeZone ? canTextureForAmerica : canDefaultTexture;
}

// These strings are what callers by name depend on; a member can be renamed freely as long as its
// string stays the same. The can material and its two textures are not registered. StaticAd has an
// empty body but is listed, so a call to it by name finds a method and does nothing.
void GameplayManager::reflect(engine::Reflector<GameplayManager>& r) {
    r.field("alphaPanel", &GameplayManager::alphaPanel)
        .field("hudBG", &GameplayManager::hudBG)
        .field("bonusLevelGameObject", &GameplayManager::bonusLevelGameObject)
        .field("handSprite", &GameplayManager::handSprite)
        .field("reviveButtonOnLevelFailed", &GameplayManager::reviveButtonOnLevelFailed)
        .field("tutorialImages", &GameplayManager::tutorialImages)
        .field("optionButton", &GameplayManager::optionButton)
        .field("buttonContainerHud", &GameplayManager::buttonContainerHud)
        .field("unlockRandomItemButton", &GameplayManager::unlockRandomItemButton)
        .field("ballSelectionButton", &GameplayManager::ballSelectionButton)
        .field("removeAdsButton", &GameplayManager::removeAdsButton)
        .field("manager", &GameplayManager::manager)
        .field("playButton", &GameplayManager::playButton)
        .field("hand", &GameplayManager::hand)
        .field("dragBallHint", &GameplayManager::dragBallHint)
        .method("PauseButtonPressed", &GameplayManager::PauseButtonPressed)
        .method("ResumeButtonPressed", &GameplayManager::ResumeButtonPressed)
        .method("HomeButtonPressed", &GameplayManager::HomeButtonPressed)
        .method("HomeButtonPressedOnPause", &GameplayManager::HomeButtonPressedOnPause)
        .method("NextButtonPressed", &GameplayManager::NextButtonPressed)
        .method("RestartButtonPressed", &GameplayManager::RestartButtonPressed)
        .method("RestartButtonPressedOnPause", &GameplayManager::RestartButtonPressedOnPause)
        .method("BallSelectionButton", &GameplayManager::BallSelectionButton)
        .method("HomeButtonPressedOnTutorial", &GameplayManager::HomeButtonPressedOnTutorial)
        .method("HomeButtonPressedOnDailyLevel", &GameplayManager::HomeButtonPressedOnDailyLevel)
        .method("PlayMultiplayerMode", &GameplayManager::PlayMultiplayerMode)
        .method("PlaySpinnerMode", &GameplayManager::PlaySpinnerMode)
        .method("PlayScratcherMode", &GameplayManager::PlayScratcherMode)
        .method("PlayLeaderboardMode", &GameplayManager::PlayLeaderboardMode)
        .method("NoThanksButtonPressed", &GameplayManager::NoThanksButtonPressed)
        .method("YesBonusLevelButtonPressed", &GameplayManager::YesBonusLevelButtonPressed)
        .method("SkipLevelButtonPressed", &GameplayManager::SkipLevelButtonPressed)
        .method("WatchAd", &GameplayManager::WatchAd)
        .method("WatchRewardedAd", &GameplayManager::WatchRewardedAd)
        .method("CheckTimeZone", &GameplayManager::CheckTimeZone)
        .method("StaticAd", &GameplayManager::StaticAd);
}
