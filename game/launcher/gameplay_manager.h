#pragma once
// The level scene's button handler and the holder of the head-up objects other components
// switch. Survives scene loads once created.
#include <string>
#include <vector>

#include "engine/anim/material.h"
#include "engine/anim/texture_desc.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/dependency_injection.h"

class GameplayManager : public DependencyInjection<GameplayManager> {
    TT_COMPONENT(GameplayManager)
public:
    static constexpr float kShowManagerDelay = 3.0f;
    static constexpr int kSkipLevelPrice = 300;
    static constexpr float kRewardedAdDelay = 0.1f;
    static constexpr const char* kAmericaTimeZone = "AKST";

    engine::Ref<engine::GameObject> alphaPanel;
    engine::Ref<engine::GameObject> hudBG;
    engine::Ref<engine::GameObject> bonusLevelGameObject;
    engine::Ref<engine::GameObject> handSprite;
    engine::Ref<engine::GameObject> reviveButtonOnLevelFailed;
    std::vector<engine::Ref<engine::GameObject>> tutorialImages;
    engine::Ref<engine::ui::Button> optionButton;
    engine::Ref<engine::ui::Image> buttonContainerHud;
    engine::Ref<engine::GameObject> unlockRandomItemButton;
    engine::Ref<engine::GameObject> ballSelectionButton;
    engine::Ref<engine::GameObject> removeAdsButton;
    engine::Ref<engine::GameObject> manager;
    engine::Ref<engine::GameObject> playButton;
    engine::Ref<engine::GameObject> hand;
    // The head-up line "drag a ball" (its rule: game/play/drag_ball_hint.h).
    engine::Ref<engine::GameObject> dragBallHint;
    // The can look shared by the levels, and its two textures.
    engine::SharedMaterial canMaterial;
    engine::TextureDesc canTextureForAmerica;
    engine::TextureDesc canDefaultTexture;

    // Head-up buttons; they forward to the level controller.
    void PauseButtonPressed();
    void ResumeButtonPressed();
    void HomeButtonPressed();
    void HomeButtonPressedOnPause();
    void NextButtonPressed();
    void RestartButtonPressed();
    void RestartButtonPressedOnPause();
    void BallSelectionButton();
    void HomeButtonPressedOnTutorial();
    void HomeButtonPressedOnDailyLevel();
    // The feature offers over the level-complete screen.
    void PlayMultiplayerMode();
    void PlaySpinnerMode();
    void PlayScratcherMode();
    void PlayLeaderboardMode();
    // The bonus-level offer.
    void NoThanksButtonPressed();
    void YesBonusLevelButtonPressed();
    // Next level for 300 coins; nothing with fewer.
    void SkipLevelButtonPressed();
    // Rewarded videos by reward name; WatchAd asks 0.1 s later, once however often pressed.
    void WatchAd(const std::string& reward);
    void WatchRewardedAd(const std::string& reward);
    void CheckTimeZone();
    void StaticAd() {}

    void Awake() override;
    static void reflect(engine::Reflector<GameplayManager>& r);

private:
    void showManager();
    void wait1();
    static void hideLevelEndPanels();
};
