#include "game/launcher/gameplay_manager.h"

#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/ads/ad_controller.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"
#include "game/core/ui_manager.h"
#include "game/play/game_manager.h"

void GameplayManager::Awake() {
    DependencyInjection<GameplayManager>::Awake();
    engine::DontDestroyOnLoad(gameObject());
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
    if (GameManager* gm = GameManager::ins.get()) {
        gm->PlayButtonAnimationOnHud(false);
        gm->PlayButtonAnimationOnHudContainer(true);
    }
    SoundManager::Instance()->PlaySound(sounds::kSetting);
}

void GameplayManager::ResumeButtonPressed() {
    if (GameManager* gm = GameManager::ins.get()) {
        gm->PlayButtonAnimationOnHud(true);
        gm->PlayButtonAnimationOnHudContainer(false);
    }
}

void GameplayManager::HomeButtonPressed() {
    hideLevelEndPanels();
    if (GameManager* gm = GameManager::ins.get()) gm->HomeButtonPressed();
    SoundManager::Instance()->PlayMusic(sounds::kMainMenuMusic);
    if (AdController* ads = AdController::instance.get()) ads->ShowBannerAd(AdController::BANNER, false);
}

void GameplayManager::HomeButtonPressedOnPause() {
    engine().prefs().SetString(MyConstants::kTutorialDoneKey, MyConstants::kYes);
    ResumeButtonPressed();
    HomeButtonPressed();
}

void GameplayManager::NextButtonPressed() {
    hideLevelEndPanels();
    if (GameManager* gm = GameManager::ins.get()) gm->NextButtonPressed();
}

void GameplayManager::RestartButtonPressed() {
    hideLevelEndPanels();
    if (GameManager* gm = GameManager::ins.get()) gm->RestartButtonPressed();
}

void GameplayManager::RestartButtonPressedOnPause() {
    RestartButtonPressed();
    ResumeButtonPressed();
}

void GameplayManager::BallSelectionButton() { UI_Manager::Show(panels::kBallSelection); }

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
        .method("PauseButtonPressed", &GameplayManager::PauseButtonPressed)
        .method("ResumeButtonPressed", &GameplayManager::ResumeButtonPressed)
        .method("HomeButtonPressed", &GameplayManager::HomeButtonPressed)
        .method("HomeButtonPressedOnPause", &GameplayManager::HomeButtonPressedOnPause)
        .method("NextButtonPressed", &GameplayManager::NextButtonPressed)
        .method("RestartButtonPressed", &GameplayManager::RestartButtonPressed)
        .method("RestartButtonPressedOnPause", &GameplayManager::RestartButtonPressedOnPause)
        .method("BallSelectionButton", &GameplayManager::BallSelectionButton);
}
