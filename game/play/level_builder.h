#pragma once
// Builds the level of the environment being played. For now it takes the level's numbers
// (targets, balls, wind) from its template and builds no objects: the cans, stands and balls
// come with the level play.
#include "engine/object/component.h"
#include "game/content/level_template.h"

namespace game::content {
class LevelLibrary;
}

class LevelBuilder : public engine::Component {
    TT_COMPONENT(LevelBuilder)
public:
    static constexpr float kStartThrowingDelay = 0.9f;
    static constexpr float kCountUpDelay = 0.5f;

    // The environment's template for the current level number (the tutorial's while the
    // tutorial is not done); null for an environment nothing is built for.
    static const game::content::LevelTemplate* ChooseTemplate(int tutorialCounter);
    // Every level list, read and checked once per run.
    static const game::content::LevelLibrary& Library();
    static int TutorialLevelCount();

    void loadlevel();
    void InstantiateTutorialLevels();

    static void reflect(engine::Reflector<LevelBuilder>& r);

private:
    void applyTemplate(const game::content::LevelTemplate& level);
};
