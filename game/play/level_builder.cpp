#include "game/play/level_builder.h"

#include <string>

#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/content/level_library.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/sound_manager.h"
#include "game/core/ui_manager.h"
#include "game/launcher/gameplay_manager.h"
#include "game/play/filling_level_complete_bar.h"
#include "game/play/game_manager.h"

namespace {

bool tutorialDone() {
    return engine::Engine::get().prefs().GetString(MyConstants::kTutorialDoneKey) == MyConstants::kYes;
}

const char* musicOf(const std::string& environment) {
    if (environment == MyConstants::kShipyard) return "shipyard_mode";
    if (environment == MyConstants::kTrain || environment == MyConstants::kFantasyMode) return "train_mode";
    if (environment == MyConstants::kFactory || environment == MyConstants::kBeach ||
        environment == MyConstants::kTimerMode)
        return "factory_mode";
    return nullptr;
}

void show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

const game::content::LevelLibrary& LevelBuilder::Library() {
    static const game::content::LevelLibrary library = game::content::LevelLibrary::loadDefault();
    return library;
}

int LevelBuilder::TutorialLevelCount() {
    const auto* list = Library().listForEnvironment(MyConstants::kTutorial);
    return list ? static_cast<int>(list->levels.size()) : 0;
}

const game::content::LevelTemplate* LevelBuilder::ChooseTemplate(int tutorialCounter) {
    const auto& library = Library();
    if (!tutorialDone()) return library.templateFor(MyConstants::kTutorial, tutorialCounter);
    long long number = GameManager::currentLevelNumber;
    if (MyConstants::environmentActive == MyConstants::kDailyReward)
        number = engine::Engine::get().prefs().GetInt(MyConstants::kDailyLevelCounterKey);
    return library.templateFor(MyConstants::environmentActive, number);
}

void LevelBuilder::loadlevel() {
    GameManager* gm = GameManager::ins.get();
    if (!gm) return;
    if (FillingLevelCompleteBar* bar = FillingLevelCompleteBar::Instance.get()) bar->ResetBar();
    GameplayManager* hud = GameplayManager::Instance();
    show(hud->unlockRandomItemButton, true);
    show(hud->removeAdsButton, true);
    GameManager::isTutorial = GameManager::currentLevelNumber == 0;
    UI_Manager::Hide(panels::kLoading);
    show(hud->alphaPanel, true);
    gm->isLevelComplete = false;

    if (const game::content::LevelTemplate* level = ChooseTemplate(gm->tutorialCounter)) {
        applyTemplate(*level);
        if (tutorialDone()) {
            if (const char* music = musicOf(MyConstants::environmentActive)) SoundManager::Instance()->PlayMusic(music);
            if (FillingLevelCompleteBar* bar = FillingLevelCompleteBar::Instance.get();
                bar && MyConstants::environmentActive != MyConstants::kDailyReward)
                bar->ShowLevelProgress();
        }
    } else {
        engine::Log::warning("nothing to build for the environment '" + MyConstants::environmentActive + "'");
    }

    MyConstants::isGameOver = true;
    engine::Ref<GameManager> target(gm);
    Invoke("startt", kStartThrowingDelay, [target] {
        if (target) target->startt();
    });
    gm->SendLevelStartAnalytics();
}

void LevelBuilder::InstantiateTutorialLevels() {
    GameManager* gm = GameManager::ins.get();
    if (!gm) return;
    if (const auto* level = Library().templateFor(MyConstants::kTutorial, gm->tutorialCounter)) applyTemplate(*level);
}

// The numbers the level object hands over when it starts.
void LevelBuilder::applyTemplate(const game::content::LevelTemplate& level) {
    GameManager* gm = GameManager::ins.get();
    if (!gm) return;
    const auto& config = level.config;
    gm->cannum = config.cannum;
    gm->windforce = {config.windforce.x, config.windforce.y, config.windforce.z};
    gm->ballsleft = config.ballsGiven();
    GameManager::totalTarget = config.cannum;
    gm->ResetText();
    engine::Log::info("level " + level.name + ": " + std::to_string(config.cannum) + " targets, " +
                      std::to_string(gm->ballsleft) + " balls");
    if (!tutorialDone()) return;
    engine::Ref<GameManager> target(gm);
    Invoke("InvokeStart", kCountUpDelay, [target] {
        if (target) target->InvokeStart();
    });
}

void LevelBuilder::reflect(engine::Reflector<LevelBuilder>& r) {
    r.method("loadlevel", &LevelBuilder::loadlevel).method("InstantiateTutorialLevels", &LevelBuilder::InstantiateTutorialLevels);
}
