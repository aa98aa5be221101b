#pragma once
// Builds the level of the mode being played from its template list: the template of the level
// number (modulo the list's length), placed at the level origin, with the mode's scenery, music
// and progress bar. While the tutorial is not done, the tutorial levels are built instead.
#include <string>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "game/content/level_template.h"

namespace game::content {
class LevelLibrary;
}

class LevelBuilder : public engine::Component {
    TT_COMPONENT(LevelBuilder)
public:
    static constexpr float kStartThrowingDelay = 0.9f;
    static constexpr float kTutorialHandDelay = 2.0f;
    static constexpr int kTutorialHandAbove = 3;

    // Scene templates the built levels use.
    engine::Ref<engine::GameObject> bombEffect;
    engine::Ref<engine::GameObject> scorePopup;
    engine::Ref<engine::GameObject> shakenCamera;

    // Every level list, read and checked once per run.
    static const game::content::LevelLibrary& Library();
    static int TutorialLevelCount();
    // The template the current mode builds for this level number; null when nothing is built.
    static const game::content::LevelTemplate* ChooseTemplate(int tutorialCounter);

    void loadlevel();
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

    // Builds one template at the level origin and hands its numbers to the controller.
    engine::GameObject* BuildLevel(const game::content::LevelTemplate& level);

    static void reflect(engine::Reflector<LevelBuilder>& r);

private:
    enum class Scenery { Factory, Shipyard, Train, Beach, ByLevel };
    struct Mode {
        const char* environment;  // whose list is built
        Scenery scenery;
        const char* music;        // null: the music that plays goes on
        bool showsProgress;
        bool progressBeforeScenery;
    };
    void buildMode(const Mode& mode, long long levelNumber);
    void showScenery(Scenery scenery, const game::content::LevelTemplate& level);
    void wait();
};
