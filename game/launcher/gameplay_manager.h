#pragma once
// The level scene's button handler and the holder of the head-up objects other components
// switch. Survives scene loads once created.
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/dependency_injection.h"

class GameplayManager : public DependencyInjection<GameplayManager> {
    TT_COMPONENT(GameplayManager)
public:
    static constexpr float kShowManagerDelay = 3.0f;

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

    // Head-up buttons; they forward to the level controller.
    void PauseButtonPressed();
    void ResumeButtonPressed();
    void HomeButtonPressed();
    void HomeButtonPressedOnPause();
    void NextButtonPressed();
    void RestartButtonPressed();
    void RestartButtonPressedOnPause();
    void BallSelectionButton();

    void Awake() override;
    static void reflect(engine::Reflector<GameplayManager>& r);

private:
    void showManager();
    static void hideLevelEndPanels();
};
