#pragma once
// The referee of the match: turns of two balls for each side, a stage per can set, the turn
// clock, the scores and the end after the last stage. The table always holds one can set: the
// one of the side to play, for its current stage.
#include <string>
#include <vector>

#include "engine/anim/material.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class MultiplayerManager : public engine::Component {
    TT_COMPONENT(MultiplayerManager)
public:
    static engine::Ref<MultiplayerManager> instance;
    static constexpr float kTurnBannerSeconds = 1.5f;
    static constexpr float kGameOverDelay = 2.0f;
    static constexpr float kRestartTimerDelay = 0.025f;
    static constexpr const char* kTutorialKey = "Turoial";

    engine::Ref<engine::GameObject> mainCamera, actionCamera;
    std::vector<engine::Ref<engine::GameObject>> playerCanSets, opponentCanSets;
    engine::Ref<engine::GameObject> canSetSpawnPosition, instiatedLevelObject;
    engine::Ref<engine::GameObject> playerBall;
    engine::Ref<engine::GameObject> hud, ballSelectionPanel, buyBallButton;
    engine::Ref<engine::GameObject> playerTurn, opponentTurn;
    engine::Ref<engine::ui::Text> playerScoreText, opponentScoreText, opponentNameText;
    engine::Ref<engine::ui::Image> playerAvatar, opponentAvatar;
    std::vector<engine::Ref<engine::GameObject>> playerBallIcon, opponentBallIcon;
    std::vector<engine::Ref<engine::GameObject>> playerTurnImages, opponentTurnImages;
    engine::Ref<engine::ui::Image> playerTimer, opponentTimer;
    engine::Ref<engine::GameObject> playerIndicator, opponentIndicator, playerDisableImage, opponentDisableImage;
    engine::Ref<engine::GameObject> tutorialPanel, arcadeModePanel;
    // The match-starting notice of the match panel, hidden at the end.
    engine::Ref<engine::GameObject> matchStarting;
    // Shared by the ball in hand and every thrown ball; its look is the side's skin.
    engine::SharedMaterial ballMat;
    // Skin indexes into the game's ball looks.
    int playerBallTexture = 0;
    int opponentBallTexture = 1;
    std::vector<int> opponentBallTextures;
    bool once = true;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void CheckIsTurnChange();
    void CheckTurn();
    void TurnImage();
    void UpdateScore();
    void InstantiateLevelSetForPlayer();
    void InstantiateLevelSetForOpponent();
    void RemainingTurnImages();
    void RemainingBallImage();
    bool IsGameCompleted() const;
    void GameOver();
    void TimerFailed();
    void RestartTimer();
    void ArcadeModeFunction();
    void IsPlayTutorial(bool show);
    void QuitGame();
    void ChangeMaterial(int index);
    // The look the ball material shows: a skin index of the catalogue.
    void ApplyBallLook(int skin);

    static void reflect(engine::Reflector<MultiplayerManager>& r);

private:
    void endPlayerTurn();
    // False when the match ended with this turn.
    bool endOpponentTurn();
    void removeCurrentSet();
    void placeSet(const std::vector<engine::Ref<engine::GameObject>>& sets, int stage);
    void showBallIcons(std::vector<engine::Ref<engine::GameObject>>& icons, bool available);
    bool clockRanOut() const;
};
