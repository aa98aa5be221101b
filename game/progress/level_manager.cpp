#include "game/progress/level_manager.h"

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/analytics/analytics_manager.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/scene_names.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"
#include "game/core/ui_manager.h"
#include "game/play/game_manager.h"

void LevelManager::UnlockLevels() {
    engine::Log::info("level list: " + MyConstants::currentLevelManagerStr + " = " +
                      std::to_string(engine().prefs().GetInt(MyConstants::currentLevelManagerStr)));
}

void LevelManager::StartGame() {
    if (engine().prefs().GetString(MyConstants::kTutorialDoneKey) == MyConstants::kNo) {
        PlayTutorial();
    } else {
        SelectedLevel(engine().prefs().GetInt(MyConstants::currentLevelManagerStr, 1));
    }
    SoundManager::Instance()->PlaySound(sounds::kLevelSound);
}

void LevelManager::PlayTutorial() {
    MyConstants::currentLevelManagerStr = MyConstants::ProgressKeyOf(MyConstants::kFactory);
    MyConstants::environmentActive = MyConstants::kFactory;
    AnalyticsManager::Instance()->FTF_Event_FirebaseAnalytics(AnalyticsManager::Tutorial_Started);
    engine().prefs().SetInt(MyConstants::menuTutorialPref, 1);
    UI_Manager::Hide(panels::kMainMenu);
    UI_Manager::Hide(panels::kLevelSelection);
    UI_Manager::Show(panels::kHudBar);
    UI_Manager::Show(panels::kLoading);
    UI_Manager::SwitchScene(scenes::kGameplayIndex);
}

void LevelManager::SelectedLevel(int n) {
    UI_Manager::Show(panels::kLoading);
    engine().prefs().SetInt(MyConstants::menuTutorialPref, 1);
    GameManager::currentLevelNumber = n - 1;
    engine().clock().setTimeScale(1.0f);
    UI_Manager::Show(panels::kHudBar);
    UI_Manager::Hide(panels::kMainMenu);
    UI_Manager::Hide(panels::kLevelSelection);
    UI_Manager::Show(panels::kLoading);
    UI_Manager::SwitchScene(scenes::kGameplayIndex);
}

void LevelManager::reflect(engine::Reflector<LevelManager>& r) {
    r.method("UnlockLevels", &LevelManager::UnlockLevels)
        .method("StartGame", &LevelManager::StartGame)
        .method("PlayTutorial", &LevelManager::PlayTutorial)
        .method("SelectedLevel", &LevelManager::SelectedLevel);
}
