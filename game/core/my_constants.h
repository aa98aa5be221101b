#pragma once
// The state that outlives a scene: flags and counters of the run, the environment and progress
// key being played, the reward name of the next rewarded ad, the match state; the names of the
// shared preference keys; small operations over the preference store. As a component it writes
// the first-run defaults: the level-progress keys when created, the rest when it starts.
#include <array>
#include <string>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"

class MyConstants : public engine::Component {
    TT_COMPONENT(MyConstants)
public:
    // --- run state ------------------------------------------------------------------------
    // Despite its name: true while throwing input is accepted.
    static bool isGameOver;
    static int activeEnvironmentShelf;
    static std::string whichReward;
    static int totalLevels;
    static bool commingFromTutorial;
    static bool enableMultiplayerMatchDialogue;
    static bool enableLeaderBoardDialogue;
    static bool enableScratcherDialogue;
    static bool enableSpinnerDialogue;
    static bool checkLevelComplete;
    static int adsCounter;
    static int rateUsCounter;
    static int levelCounter;
    static std::string environmentActive;
    static std::string currentLevelManagerStr;
    static engine::Ref<engine::GameObject> currentSelectedGameobject;
    static engine::Ref<engine::GameObject> currentShootedSelectedBall;
    static bool RsteUsOngameStart;
    static int rewardXCoins;
    static std::string nameOfWall;
    static bool isComingFromModePopup;
    static bool appOpenCheck;
    static int gameover_Ad_AfterLevelNumber;
    static bool isPlayerTurn;
    static int playerProgressLevelCounter_Multiplayer;
    static int opponentProgressLevelCounter_Multiplayer;
    static int totalTargets_Multiplayer;
    static int achievedTargets_Multiplayer;
    static int usedBall_Multiplayer;
    static int playerScore_Multiplayer;
    static int opponentScore_Multiplayer;
    static int multiplayerGameOverCounter;
    static int totalBallsInHand_Multiplayer;
    static std::string opponentName_Multiplayer;
    // The avatar picture, by sprite name; empty = none.
    static std::string opponentAvatar_Multiplayer;

    // --- names of shared preference keys --------------------------------------------------
    static const std::string spinnerPref;
    static const std::string totalCoinsPref;
    static const std::string scratchPref;
    static const std::string multiplayerPref;
    static const std::string leaderboardPref;
    static const std::string menuTutorialPref;
    static const std::string levelCompleteCounterPref;
    static const std::string ballPref;
    static const std::string currentBall_Multiplayer;
    static const std::string episodePref;
    static const std::string freeItemRThroughablePref;
    static const std::string dailyLevelPref;
    static const std::string modePopup;

    // Literal keys more than one subsystem reads.
    static constexpr const char* kLevelManagerPrefix = "LevelManagerFor";
    static constexpr const char* kTutorialDoneKey = "TutorialDone";
    static constexpr const char* kCurrentBallKey = "CurrentBall";
    static constexpr const char* kBallPrefix = "Ball";
    static constexpr const char* kTotalUnlockKey = "TotalUnlock";
    static constexpr const char* kDailyLevelCounterKey = "DailyLevelCounter";
    static constexpr const char* kFillRewardBarKey = "FillRewardBar";
    static constexpr const char* kRateUsKey = "RateUs";
    static constexpr const char* kYes = "Yes";
    static constexpr const char* kNo = "No";

    // Environment names, compared exactly.
    static constexpr const char* kFactory = "Factory";
    static constexpr const char* kShipyard = "Shipyard";
    static constexpr const char* kTrain = "Train";
    static constexpr const char* kBeach = "Beach";
    static constexpr const char* kFantasyMode = "FantasyMode";
    static constexpr const char* kTimerMode = "TimerMode";
    static constexpr const char* kRandomMode = "RandomMode";
    static constexpr const char* kDangerMode = "DangerMode";
    static constexpr const char* kDailyReward = "DailyReward";
    static constexpr const char* kTutorial = "Tutorial";

    // The nine progress keys that start at 1 (the tutorial has none), in the order they are written.
    static const std::array<std::string, 9>& defaultProgressKeys();
    // "LevelManagerFor" + environment.
    static std::string ProgressKeyOf(const std::string& environment);

    // --- operations over the preference store ---------------------------------------------
    static void SetIntPref(std::string key);
    static int GetScore(std::string key);
    static void SetTotalScore(std::string key, int amount);
    static void SetLevelCompleteCounter(std::string key, int increment);
    static int GetLevelCompleteCounter(std::string key);
    static int GetEpisodePref(std::string key);
    static int GetMenuTuturial(std::string key);
    static int GetSpinner(std::string key);
    static int GetScratcher(std::string key);
    static int GetCurrentBallPref(std::string key);
    static int GetBallPref(std::string key);
    static int GetDailyLevel(std::string key);
    static void SetEpisodePref(std::string key);
    static void SetModePopupPref(std::string key);
    static void SetSpinner(std::string key);
    static void SetScratcher(std::string key);
    static void SetBallPref(std::string key);
    static void SetDailyLevel(std::string key, int value);
    static void SetUserRatedPref(std::string key, std::string text);

    // The two start-up steps; Awake and Start run them.
    static void WriteLevelProgressDefaults();
    static void WriteStartDefaults();

    void Awake() override;
    void Start() override;

    // Back to the values a run starts with (tests start a new run this way).
    static void ResetToInitialValues();
    // Lists every static field and operation for the driver and the inspector.
    static void RegisterStatics();
};
