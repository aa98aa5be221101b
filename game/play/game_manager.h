#pragma once
// The controller of one level: counts the balls left and the targets standing, shows both on
// the head-up bar, and decides the win (no targets left) and the loss (no balls left once a
// grace time has run out). Every other component reaches it through GameManager::ins.
#include <string>

#include <glm/vec3.hpp>

#include "engine/anim/animation.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/time/coroutine.h"
#include "engine/ui/text.h"
#include "game/play/drag_ball_hint.h"

class FlickShoot;
class LevelBuilder;

class GameManager : public engine::Component {
    TT_COMPONENT(GameManager)
public:
    // --- the level to play (static, survives scene loads) --------------------------------------
    static engine::Ref<GameManager> ins;
    static int currentLevelNumber;  // zero-based; the daily counter for the daily level
    static bool isStop;             // throwing by swipe blocked
    static int totalTarget;
    static bool isTutorial;

    // --- timings ----------------------------------------------------------------------------------
    static constexpr float kChainUpDelay = 0.7f;
    static constexpr float kLoadLevelDelay = 0.25f;
    static constexpr float kGraceAfterLastThrow = 1.5f;
    static constexpr float kGraceAfterRemovedBall = 1.0f;
    static constexpr float kGameoverDelay = 2.0f;
    static constexpr float kMenuDelay = 0.01f;
    static constexpr float kLevelCompleteDelay = 3.0f;
    static constexpr float kTutorialNextDelay = 1.75f;
    static constexpr float kTargetsCountFirst = 0.01f;
    static constexpr float kTargetsCountPeriod = 0.02f;
    static constexpr float kBallsCountFirst = 0.1f;
    static constexpr float kBallsCountPeriod = 0.05f;
    static constexpr float kChainDownAfterHud = 0.5f;
    static constexpr int kReviveBalls = 5;
    static constexpr int kRestartBalls = 25;
    // From this zero-based level number on, levels report as high levels.
    static constexpr int kHighLevelFrom = 16;

    // --- counts and state -------------------------------------------------------------------------
    int ballsleft = 25;
    int cannum = 0;
    int totalCansShooted = 0;
    float checkgameovertimePadding = 0.0f;
    bool isgameover = false;
    bool ismenushowed = false;
    bool isLevelComplete = false;
    bool once = true;
    int counting = 0;
    glm::vec3 windforce{0.0f};
    int tutorialCounter = 0;

    // --- scene objects ----------------------------------------------------------------------------
    engine::Ref<engine::GameObject> temptable;
    engine::Ref<engine::ui::Text> ballsLeftText, targetLeftText, levelNumberText;
    engine::Ref<engine::GameObject> groundCollider;
    // Active = this level was won.
    engine::Ref<engine::GameObject> Confettie;
    engine::Ref<engine::GameObject> parachuteParticles, targetParticles;
    engine::Ref<engine::GameObject> NVDM;
    engine::Ref<engine::GameObject> hud3D;
    engine::Ref<engine::GameObject> allBallParent, allThroughableItemParent;
    engine::Ref<engine::GameObject> ball1, ball2, ball3, ball4;
    glm::vec3 ball1Pos{0.0f}, ball2Pos{0.0f}, ball3Pos{0.0f}, ball4Pos{0.0f};
    engine::Ref<engine::GameObject> factoryEnvironment, shipyardEnvironment, trainEnvironment, beachEnvironment;
    engine::Ref<engine::GameObject> rainParticles, leafParticles;
    // The scenery in use; carries the SideColliderManager of the side slides.
    engine::Ref<engine::GameObject> activeEnvironmentCopy;

    // --- the level's accounting ---------------------------------------------------------------------
    void reduceBalls();
    void reduceCannum();
    void reducedCardNo(int No);
    void addBalls(int num);
    void removeBall();
    void CancelGameOverEffect();
    void InvokeStart();
    void ResetText();
    void PlayButtonAnimationOnHud(bool isForward);
    void PlayButtonAnimationOnHudContainer(bool isForward);
    // The throwable item in place of the table balls, or the balls again.
    void ShowThroughableItem(bool shown);
    void startt();
    void SetMaterialOfBall(int id);
    // The coin icons of a claim fly from pop into the coin display end.
    void PlayCoinsAnimation(engine::GameObject* end, engine::GameObject* pop);
    static constexpr int kCoinsAnimationIcons = 15;
    // Builds the level of the environment being played (through the scene's LevelBuilder).
    void loadlevel();
    // Builds one level of that mode (through the scene's LevelBuilder).
    void InstantiateFactoryLevels();
    void InstantiateShipyardLevels();
    void InstantiateTrainLevels();
    void InstantiateBeachLevels();
    void InstantiateDailyRewardLevels();
    void InstantiateTimerLevels();
    void InstantiateRandomMode();
    void InstantiateDangerLevels();
    void InstantiateFantasyLevels();
    void InstantiateTutorialLevels();
    // Switches that scenery on, with its sky, and keeps it as the scenery in use.
    void EnvironmentSelectionForFactory();
    void EnvironmentSelectionForShipyard();
    void EnvironmentSelectionForTrain();
    void EnvironmentSelectionForBeach();
    // "Rain" or "Leaf", leaning with the wind; nothing for another name.
    void ParticlesSelection(const std::string& name);

    // The level-start and level-end reports.
    void SendLevelStartAnalytics();
    void SendLevelEndAnalytics();

    // --- the level's end --------------------------------------------------------------------------
    void LevelCompleteFinal();
    void GiveSomeRewardToUsers();
    void GaveBonusLevelRewardToUser();
    void BonusLevelRewardedCoins();
    void LevelCompletePanel();
    void DeactivateBonusLevel();
    void GameOverPanel();
    void Gameover();
    void menu();
    void Revive();
    void WatchAdToGetBalls(const std::string& str);
    void WatchRewardedAd(const std::string& str);
    void AlphaTrue();
    void InstantiateNextLevelPrefabForTutorial();
    void TutorialCompleted();
    void TutorialOkButtonPressed();
    void restart();

    // --- navigation -------------------------------------------------------------------------------
    void RestartButtonPressed();
    void NextButtonPressed();
    void HomeButtonPressed();
    void HomeButtonPressedOnDailyLevel();
    void HomeButtonPressedOnTutorialEnd();
    void PauseButtonPressed();
    void ResumeButtonPressed();
    void PlayMultiplayerMode();
    void PlaySpinnerMode();
    void PlayScratcherMode();
    void PlayLeaderboardMode();
    void PlayMultiplayerModeButtonPressed();
    void GaveSkipButtonRewardToUser();

    // Render scale by system memory in megabytes, read in whole gigabytes: 0.4 up to 2 GB,
    // 0.5 for 3 and 4 GB, 0.65 above.
    static float RenderScaleForMemory(int systemMemoryMegabytes);
    // The level number the head-up bar shows: the daily counter itself, else number + 1.
    static int DisplayedLevelNumber(const std::string& environment, int levelNumber);

    // Back to the values a run starts with (tests start a new run this way).
    static void ResetStatics();
    static void RegisterStatics();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void reflect(engine::Reflector<GameManager>& r);

private:
    void winLevel(bool tutorialSteps);
    void afterTargetDown();
    void CalculateNumberOfTargets();
    void calculateTotalBalls();
    void setSlideAnimators(bool on);
    void setLaunchBallsActive(bool on);
    void applyRenderQuality();
    void goHome();
    void playSound(const char* name);
    void playMusic(const char* name);
    engine::Coroutine waitThenMenu();
    void dropPendingLoss();
    static void writeNumber(const engine::Ref<engine::ui::Text>& text, int value);
    LevelBuilder* levelBuilder();
    void selectEnvironment(const engine::Ref<engine::GameObject>& scenery);
    void setSceneriesActive(bool on);
    static void playClip(engine::GameObject* holder, const char* clip, bool forward);
    void showDragBallHint();
    engine::Ref<engine::GameObject> wonLevel_;
    int menuWait_ = 0;
    engine::Ref<FlickShoot> flick_;
    game::play::DragBallHint dragBallHint_;
};
