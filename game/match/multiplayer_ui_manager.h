#pragma once
// The screens around the match: the stake and the search for an opponent in the menu, the
// result that pays the winner, the ways out, pause, a video for coins when the stake cannot be
// paid, and the arcade-mode panel every tenth match. The first one created is `instance`.
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class MultiplayerUIManager : public engine::Component {
    TT_COMPONENT(MultiplayerUIManager)
public:
    static engine::Ref<MultiplayerUIManager> instance;
    static constexpr int kWinnerPays = 400;
    static constexpr int kFreeCoins = 200;
    static constexpr int kArcadeEvery = 10;
    static constexpr int kSearchRounds = 5;
    static constexpr float kSearchStart = 0.25f;
    static constexpr float kSearchStep = 0.08f;
    static constexpr float kStakeFlight = 0.25f;
    static constexpr float kMatchStartDelay = 3.5f;
    static constexpr float kArcadeAfterWin = 3.25f;
    static constexpr float kArcadeAfterLoss = 2.5f;
    static constexpr float kAdDelay = 0.1f;
    static constexpr float kInsufficientPanelSeconds = 3.0f;
    static constexpr const char* kPot = "400";
    static constexpr const char* kIdleName = "------";
    static constexpr const char* kSearchingName = "........";
    static constexpr const char* kFreeCoinsReward = "FreeCoinsMultiplayer";
    static constexpr const char* kAnalyticsEpisode = "MultiplayerMode";

    int betAmount = 200;
    int totalBetAmount = 400;
    // Avatar sprite names, index-aligned with the names.
    std::vector<std::string> opponentSprites;
    std::vector<std::string> opponentNames;
    engine::Ref<engine::ui::Image> opponentImage;
    engine::Ref<engine::GameObject> oponentavatar;
    engine::Ref<engine::ui::Text> opponentNameText;
    engine::Ref<engine::ui::Text> betCoinsText, totalCoinsText, totalCoinsText1;
    engine::Ref<engine::GameObject> InsufficientCoinsPanel, betCoinsPlayerBar, betCoinsOpponnetBar, matchStarting;
    engine::Ref<engine::GameObject> rematchButton, backButton;
    // The way home from the result in the match scene, where the back button has nowhere to go.
    engine::Ref<engine::GameObject> quitButton;
    engine::Ref<engine::GameObject> playerCrown, opponentCrown;
    engine::Ref<engine::GameObject> playerCoinPopPosition, opponnetCoinPopPosition, insufficientCoinPopPosition;
    engine::Ref<engine::GameObject> betCoinsDispatchPosition, totalCoinsDispatchPosition, totalCoinsDispatchPosition1;
    int counter = 0;
    int count = 0;
    int tempRandom = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void PlayMultiplayerButtonOnMenuPressed();
    void PlayButtonPressed();
    void StartMultiplayerMode();
    void OpponentWon();
    void PlayerWon();
    void ShowPanelArcadeMode();
    void CloseButtonPressed();
    void HomeButtonPressed();
    void QuitButtonPressed();
    void GoToLevelSelectionScreen();
    void TimeScaleDecrease();
    void TimeScaleIncrease();
    void WatchAd(const std::string& reward);
    void GaveRewardToUser();
    void PlayCoinsParticles(int coinsAmount, const engine::Ref<engine::GameObject>& start,
                            const engine::Ref<engine::GameObject>& end);
    void UIPanel(const engine::Ref<engine::GameObject>& object, bool show);
    void AnimateOpponentAvatars();
    void Repeat();
    void ShowOpponentName();
    void UpdateCoins();
    void ShowAd();

    static void reflect(engine::Reflector<MultiplayerUIManager>& r);

private:
    void showAvatar(int index);
    void refreshBalance();
    void showResult(bool playerWon);
};
