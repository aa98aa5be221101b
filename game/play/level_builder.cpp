/*
 * Picks a level template, has the level object built from it and dresses the scene around it.
 * loadlevel() is the way in: it resets the bar and the head-up objects, then follows the
 * tutorial-done preference to the tutorial levels or to the method of the active mode. The mode
 * methods fill in a Mode for buildMode(), which looks the template up, calls BuildLevel() and
 * applies scenery, music and progress bar. BuildLevel() leaves the new object and its numbers on
 * the GameManager, so the manager has to exist before a level is loaded.
 */
#include "game/play/level_builder.h"

#include <string>

#include "engine/log/log.h"
#include "engine/object/reflector.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/content/level_library.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"
#include "game/core/ui_manager.h"
#include "game/launcher/gameplay_manager.h"
#include "game/play/filling_level_complete_bar.h"
#include "game/play/game_manager.h"
#include "game/play/level/level_config.h"
#include "game/play/level/level_object_builder.h"

namespace {

// Any value other than kYes counts as unfinished, so the tutorial goes on until that exact string
// is stored.
bool tutorialFinished() {
    return engine::Engine::get().prefs().GetString(MyConstants::kTutorialDoneKey) == MyConstants::kYes;
}

// Head-up references may be unset, so an empty one is passed over instead of being dereferenced.
void showLevelObject(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// The head-up bar outlives the level: only the picture of the tutorial level in play shows
// (none at all, -1, in a level of the game proper, even when the tutorial was left half-way).
void showOnlyTutorialPicture(int index) {
    const auto& pictures = GameplayManager::Instance()->tutorialImages;
    // No i equals -1 or an index past the end, so either value switches all the pictures off.
    for (int i = 0; i < static_cast<int>(pictures.size()); ++i) showLevelObject(pictures[i], i == index);
}

}  // namespace

const game::content::LevelLibrary& LevelBuilder::Library() {
    // A function-local static: the lists are loaded on the first call and later calls get the same
    // object.
    static const game::content::LevelLibrary library = game::content::LevelLibrary::loadDefault();
    return library;
}

int LevelBuilder::TutorialLevelCount() {
    const auto* list = Library().listForEnvironment(MyConstants::kTutorial);
    // A missing tutorial list gives 0, so check the count before dividing by it.
    return list ? static_cast<int>(list->levels.size()) : 0;
}

// Chooses without building, so its order has to match loadlevel(): unfinished tutorial first, then
// the daily counter for the daily mode, then currentLevelNumber. If an Instantiate method takes
// its number from elsewhere, change it here too, or the template reported and the level built will
// differ.
const game::content::LevelTemplate* LevelBuilder::ChooseTemplate(int tutorialCounter) {
    const auto& library = Library();
    if (!tutorialFinished()) return library.templateFor(MyConstants::kTutorial, tutorialCounter);
    long long number = GameManager::currentLevelNumber;
    if (MyConstants::environmentActive == MyConstants::kDailyReward)
        number = engine::Engine::get().prefs().GetInt(MyConstants::kDailyLevelCounterKey);
    return library.templateFor(MyConstants::environmentActive, number);
}

// A missing GameManager ends the call before anything changes, the loading panel included. The bar
// is reset ahead of the build because buildMode() may call ShowLevelProgress() on it afterwards.
void LevelBuilder::loadlevel() {
    GameManager* gm = GameManager::ins.get();
    if (!gm) return;
    if (FillingLevelCompleteBar* bar = FillingLevelCompleteBar::Instance.get()) bar->ResetBar();
    GameplayManager* hud = GameplayManager::Instance();
    showLevelObject(hud->unlockRandomItemButton, true);
    showLevelObject(hud->removeAdsButton, true);
    // The flag and the hand hint go by level number 0; which levels are built goes by the stored
    // preference below. They are separate conditions.
    if (GameManager::currentLevelNumber == 0) {
        GameManager::isTutorial = true;
        Invoke("wait", kTutorialHandDelay, [this] { wait(); });
    } else {
        GameManager::isTutorial = false;
    }
    UI_Manager::Hide(panels::kLoading);
    showLevelObject(hud->alphaPanel, true);
    gm->isLevelComplete = false;

    if (!tutorialFinished()) {
        InstantiateTutorialLevels();
        // The tutorial levels bypass buildMode(), so their factory scenery is selected here.
        gm->EnvironmentSelectionForFactory();
    } else {
        showOnlyTutorialPicture(-1);
        const std::string& mode = MyConstants::environmentActive;
        if (mode == MyConstants::kFactory) InstantiateFactoryLevels();
        else if (mode == MyConstants::kShipyard) InstantiateShipyardLevels();
        else if (mode == MyConstants::kTrain) InstantiateTrainLevels();
        else if (mode == MyConstants::kFantasyMode) InstantiateFantasyLevels();
        else if (mode == MyConstants::kBeach) InstantiateBeachLevels();
        else if (mode == MyConstants::kTimerMode) InstantiateTimerLevels();
        else if (mode == MyConstants::kRandomMode) InstantiateRandomMode();
        else if (mode == MyConstants::kDangerMode) InstantiateDangerLevels();
        else if (mode == MyConstants::kDailyReward) InstantiateDailyRewardLevels();
        else engine::Log::warning("nothing to build for the mode '" + mode + "'");
    }

    MyConstants::isGameOver = true;
    // The callback runs 0.9 s later, so it holds a Ref and tests it rather than keeping a raw
    // pointer to a manager that may be gone.
    engine::Ref<GameManager> target(gm);
    Invoke("startt", kStartThrowingDelay, [target] {
        if (target) target->startt();
    });
    // Sent after the build, when temptable and cannum already describe the level just made.
    gm->SendLevelStartAnalytics();
}

// Runs 2 s after loadlevel(), so it looks at the state again: the hand shows only with at least 4
// balls left and the preference still exactly kNo.
void LevelBuilder::wait() {
    GameManager* gm = GameManager::ins.get();
    if (!gm) return;
    if (gm->ballsleft > kTutorialHandAbove &&
        engine().prefs().GetString(MyConstants::kTutorialDoneKey) == MyConstants::kNo)
        showLevelObject(GameplayManager::Instance()->handSprite, true);
}

// Builds the object even without a GameManager, but then nobody is handed its numbers. A later
// call replaces temptable without destroying the earlier object here.
engine::GameObject* LevelBuilder::BuildLevel(const game::content::LevelTemplate& level) {
    GameManager* gm = GameManager::ins.get();
    game::play::LevelPieces pieces;
    // The device's time zone may have changed since the last level (the driver's profile).
    GameplayManager* hud = GameplayManager::Instance();
    hud->CheckTimeZone();
    pieces.canMaterial = hud->canMaterial;
    pieces.bombEffect = bombEffect.get();
    pieces.scorePopup = scorePopup.get();
    pieces.camera = shakenCamera.get();
    engine::GameObject* built = game::play::BuildLevelObject(engine().world(), level, pieces);
    if (!gm) return built;
    gm->temptable = built;
    // The manager's numbers come from the LevelConfig on the built object, not from the template;
    // without that component the manager keeps its previous values.
    if (const auto* config = built->GetComponent<LevelConfig>()) {
        gm->cannum = config->cannum;
        gm->windforce = config->windforce;
    }
    engine::Log::info("level " + level.name + ": " + std::to_string(level.config.cannum) + " targets, " +
                      std::to_string(level.config.ballsGiven()) + " balls");
    return built;
}

// Works in two steps: ByLevel is first replaced by the template's own environment, then the result
// selects the scenery. A daily level whose template says Train turns ByLevel into Scenery::Train
// and ends in EnvironmentSelectionForTrain(). Beach cannot come from a template; a mode has to ask
// for it.
void LevelBuilder::showScenery(Scenery scenery, const game::content::LevelTemplate& level) {
    GameManager* gm = GameManager::ins.get();
    if (!gm) return;
    if (scenery == Scenery::ByLevel) {
        switch (level.config.environment) {
            case game::content::EnvironmentSample::Factory: scenery = Scenery::Factory; break;
            case game::content::EnvironmentSample::Train: scenery = Scenery::Train; break;
            case game::content::EnvironmentSample::Shipyard: scenery = Scenery::Shipyard; break;
        }
    }
    switch (scenery) {
        case Scenery::Factory: gm->EnvironmentSelectionForFactory(); break;
        case Scenery::Shipyard: gm->EnvironmentSelectionForShipyard(); break;
        case Scenery::Train: gm->EnvironmentSelectionForTrain(); break;
        case Scenery::Beach: gm->EnvironmentSelectionForBeach(); break;
        // Still ByLevel here means the environment matched none of the cases above, so the current
        // scenery stays.
        case Scenery::ByLevel: break;
    }
}

// The lookup comes first: without a template it warns and returns, leaving scenery, music and bar
// as they were. BuildLevel() precedes ShowLevelProgress(), so the manager has the new level's
// numbers by then.
void LevelBuilder::buildMode(const Mode& mode, long long levelNumber) {
    const game::content::LevelTemplate* level = Library().templateFor(mode.environment, levelNumber);
    if (!level) {
        engine::Log::warning(std::string("no level templates for ") + mode.environment);
        return;
    }
    BuildLevel(*level);
    FillingLevelCompleteBar* bar = FillingLevelCompleteBar::Instance.get();
    // The two progress tests exclude each other, so the bar is shown at most once: here, or after
    // scenery and music.
    if (mode.showsProgress && mode.progressBeforeScenery && bar) bar->ShowLevelProgress();
    showScenery(mode.scenery, *level);
    if (mode.music) SoundManager::Instance()->PlayMusic(mode.music);
    if (mode.showsProgress && !mode.progressBeforeScenery && bar) bar->ShowLevelProgress();
}

void LevelBuilder::InstantiateFactoryLevels() {
    // The values follow the order of Mode's fields: list, scenery, music, showsProgress,
    // progressBeforeScenery.
    buildMode({MyConstants::kFactory, Scenery::Factory, sounds::kFactoryModeMusic, true, false},
              GameManager::currentLevelNumber);
}
void LevelBuilder::InstantiateShipyardLevels() {
    buildMode({MyConstants::kShipyard, Scenery::Shipyard, sounds::kShipyardModeMusic, true, false},
              GameManager::currentLevelNumber);
}
void LevelBuilder::InstantiateTrainLevels() {
    buildMode({MyConstants::kTrain, Scenery::Train, sounds::kTrainModeMusic, true, false},
              GameManager::currentLevelNumber);
}
void LevelBuilder::InstantiateFantasyLevels() {
    // Fantasy has its own template list but shares the train scenery and music.
    buildMode({MyConstants::kFantasyMode, Scenery::Train, sounds::kTrainModeMusic, true, false},
              GameManager::currentLevelNumber);
}
void LevelBuilder::InstantiateBeachLevels() {
    buildMode({MyConstants::kBeach, Scenery::Beach, sounds::kFactoryModeMusic, true, false},
              GameManager::currentLevelNumber);
}
void LevelBuilder::InstantiateTimerLevels() {
    // Timed levels likewise use their own list with the factory scenery and music.
    buildMode({MyConstants::kTimerMode, Scenery::Factory, sounds::kFactoryModeMusic, true, false},
              GameManager::currentLevelNumber);
}
void LevelBuilder::InstantiateRandomMode() {
    // Scenery comes from the template, no music is started, and the bar is shown before the
    // scenery changes.
    buildMode({MyConstants::kRandomMode, Scenery::ByLevel, nullptr, true, true}, GameManager::currentLevelNumber);
}
void LevelBuilder::InstantiateDangerLevels() {
    buildMode({MyConstants::kDangerMode, Scenery::ByLevel, nullptr, true, true}, GameManager::currentLevelNumber);
}
// Counts by the stored daily counter instead of currentLevelNumber, as ChooseTemplate() does, and
// shows no level progress.
void LevelBuilder::InstantiateDailyRewardLevels() {
    buildMode({MyConstants::kDailyReward, Scenery::ByLevel, nullptr, false, false},
              engine().prefs().GetInt(MyConstants::kDailyLevelCounterKey));
}

// tutorialCounter picks both template and picture, so the two lists must keep the same order. If
// no template is found, the pictures are left as they are.
void LevelBuilder::InstantiateTutorialLevels() {
    GameManager* gm = GameManager::ins.get();
    if (!gm) return;
    const auto* level = Library().templateFor(MyConstants::kTutorial, gm->tutorialCounter);
    if (!level) return;
    BuildLevel(*level);
    showOnlyTutorialPicture(gm->tutorialCounter);
}

// The registered names are strings separate from the member pointers, so renaming a member does
// not rename its entry.
void LevelBuilder::reflect(engine::Reflector<LevelBuilder>& r) {
    r.field("bombEffect", &LevelBuilder::bombEffect)
        .field("scorePopup", &LevelBuilder::scorePopup)
        .field("shakenCamera", &LevelBuilder::shakenCamera)
        .method("loadlevel", &LevelBuilder::loadlevel)
        .method("InstantiateFactoryLevels", &LevelBuilder::InstantiateFactoryLevels)
        .method("InstantiateShipyardLevels", &LevelBuilder::InstantiateShipyardLevels)
        .method("InstantiateTrainLevels", &LevelBuilder::InstantiateTrainLevels)
        .method("InstantiateBeachLevels", &LevelBuilder::InstantiateBeachLevels)
        .method("InstantiateDailyRewardLevels", &LevelBuilder::InstantiateDailyRewardLevels)
        .method("InstantiateTimerLevels", &LevelBuilder::InstantiateTimerLevels)
        .method("InstantiateRandomMode", &LevelBuilder::InstantiateRandomMode)
        .method("InstantiateDangerLevels", &LevelBuilder::InstantiateDangerLevels)
        .method("InstantiateFantasyLevels", &LevelBuilder::InstantiateFantasyLevels)
        .method("InstantiateTutorialLevels", &LevelBuilder::InstantiateTutorialLevels);
}
