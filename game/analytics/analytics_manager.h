#pragma once
// The game's one facade for analytics events. The back ends are not in yet: each event is
// logged as it would be sent. The once-per-installation events remember themselves in the
// preference store already, so they are sent once when the back ends arrive.
#include <string>

#include "game/core/generic_singleton_class.h"

class AnalyticsManager : public GenericSingletonClass<AnalyticsManager> {
    TT_COMPONENT(AnalyticsManager)
public:
    enum LevelStates {
        started = 0,
        ended = 1,
        win = 2,
        lost = 3,
        ballUnlocked = 4,
        multiplayerMode = 5,
        Daily_Rewards = 6,
        Main_Menu = 7,
        Episode_Selection = 8,
        Level_Selection = 9,
        Tutorial_Started = 10,
        Tutorial_Ended = 11,
        Skip_Tutorial = 12,
        Bonus_Level = 13,
        Summary_Menu = 14,
        BallFill_Menu = 15,
        Level_Started = 16,
        Level_Ended = 17,
        RandomItem = 18,
        Next_ButtonPressed = 19,
        levelEnd = 20,
    };
    enum levelState {
        LEVEL_STARTED = 0,
        LEVEL_ENDED = 1,
        HIGH_LEVEL_STARTED = 2,
        HIGH_LEVEL_ENDED = 3,
        BALL_UNLOCKED_NUMBER = 4,
        OTHER_MODES = 5,
    };
    enum rewardedstate {
        FREE_COINS = 0,
        EXTRA_LIFE = 1,
        POWER_INCREASE = 2,
        HEALTH_INCREASE = 3,
        UNLOCK_LEVEL = 4,
        NO_VIDEO = 5,
        UNLOCK_PLAYER = 6,
        DOUBLE_COINS = 7,
    };

    static const char* NameOf(LevelStates state);
    static const char* NameOf(levelState state);

    bool TimeSpentAnalytics = true;

    // Engine analytics "Levels": started and ended once per installation per environment and level.
    void LevelStatus(levelState levelstate, int levelNumber);
    // Analytics service "Levels" with one parameter named after the state.
    void LevelsAnalytics(const std::string& episodeno, int levelno, LevelStates lvlstate);
    // "FTF_Analysis", once per installation per state.
    void FTF_Event_FirebaseAnalytics(LevelStates lvlstate);
    // "ButtonState", once per installation per text.
    void ButtonState(const std::string& str);

    static void reflect(engine::Reflector<AnalyticsManager>& r);

private:
    // False when the key says the event was sent before; otherwise marks it sent.
    bool firstTime(const std::string& key);
    void send(const std::string& event, const std::string& parameters);
};
