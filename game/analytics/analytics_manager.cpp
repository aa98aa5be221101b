#include "game/analytics/analytics_manager.h"

#include <iterator>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"

const char* AnalyticsManager::NameOf(LevelStates state) {
    static const char* const names[] = {
        "started",          "ended",           "win",              "lost",          "ballUnlocked",
        "multiplayerMode",  "Daily_Rewards",   "Main_Menu",        "Episode_Selection", "Level_Selection",
        "Tutorial_Started", "Tutorial_Ended",  "Skip_Tutorial",    "Bonus_Level",   "Summary_Menu",
        "BallFill_Menu",    "Level_Started",   "Level_Ended",      "RandomItem",    "Next_ButtonPressed",
        "levelEnd",
    };
    const int i = static_cast<int>(state);
    return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "unknown";
}

const char* AnalyticsManager::NameOf(levelState state) {
    static const char* const names[] = {"LEVEL_STARTED",      "LEVEL_ENDED",          "HIGH_LEVEL_STARTED",
                                        "HIGH_LEVEL_ENDED",   "BALL_UNLOCKED_NUMBER", "OTHER_MODES"};
    const int i = static_cast<int>(state);
    return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "unknown";
}

bool AnalyticsManager::firstTime(const std::string& key) {
    engine::Prefs& prefs = engine().prefs();
    if (prefs.GetInt(key) != 0) return false;
    prefs.SetInt(key, 1);
    return true;
}

void AnalyticsManager::send(const std::string& event, const std::string& parameters) {
    engine::Log::info("analytics: " + event + " " + parameters);
}

void AnalyticsManager::LevelStatus(levelState levelstate, int levelNumber) {
    const std::string env = MyConstants::environmentActive;
    const std::string number = std::to_string(levelNumber);
    switch (levelstate) {
        case LEVEL_STARTED:
        case HIGH_LEVEL_STARTED:
            if (firstTime("Stage_Start" + env + number))
                send("Levels", std::string("{\"") + NameOf(levelstate) + "\": " + number + "}");
            break;
        case LEVEL_ENDED:
        case HIGH_LEVEL_ENDED:
            if (firstTime("Stage_End" + env + number))
                send("Levels", std::string("{\"") + NameOf(levelstate) + "\": " + number + "}");
            break;
        case OTHER_MODES:
            send("Levels", std::string("{\"OTHER_MODES\": \"") + (levelNumber != 0 ? "Ended" : "Started") + "\"}");
            break;
        case BALL_UNLOCKED_NUMBER:
            break;
    }
}

void AnalyticsManager::LevelsAnalytics(const std::string& episodeno, int levelno, LevelStates lvlstate) {
    const std::string number = std::to_string(levelno);
    switch (lvlstate) {
        case started: send("Levels", "{\"started\": \"StageStart" + episodeno + number + "\"}"); break;
        case ended: send("Levels", "{\"ended\": \"StageEnd" + episodeno + number + "\"}"); break;
        case win: send("Levels", "{\"win\": \"" + number + "\"}"); break;
        case lost: send("Levels", "{\"lost\": \"" + number + "\"}"); break;
        default: break;
    }
}

void AnalyticsManager::FTF_Event_FirebaseAnalytics(LevelStates lvlstate) {
    const std::string name = NameOf(lvlstate);
    if (firstTime(name)) send("FTF_Analysis", "{\"Menus_1\": \"" + name + "\"}");
}

void AnalyticsManager::ButtonState(const std::string& str) {
    if (firstTime(str)) send("ButtonState", "{\"State\": \"" + str + "\"}");
}

void AnalyticsManager::reflect(engine::Reflector<AnalyticsManager>& r) {
    r.field("TimeSpentAnalytics", &AnalyticsManager::TimeSpentAnalytics)
        .method("LevelStatus", &AnalyticsManager::LevelStatus)
        .method("LevelsAnalytics", &AnalyticsManager::LevelsAnalytics)
        .method("FTF_Event_FirebaseAnalytics", &AnalyticsManager::FTF_Event_FirebaseAnalytics)
        .method("ButtonState", &AnalyticsManager::ButtonState);
}
