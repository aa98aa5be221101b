/*
 * Passes a level's counts and weather to the game manager when the level starts, and lists the
 * fields for reflection.
 */
#include "game/play/level/level_config.h"

#include "engine/object/reflector.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/play/game_manager.h"

void LevelConfig::Start() {
    GameManager* manager = GameManager::ins.get();
    if (!manager) return;
    manager->ballsleft = ballsGiven();
    // Both counts are in place before either branch below can show them.
    GameManager::totalTarget = cannum;
    if (engine().prefs().GetString(MyConstants::kTutorialDoneKey) == MyConstants::kYes) {
        // The manager may be gone when the half second is over, so the delayed call holds a Ref
        // and tests it instead of keeping the raw pointer.
        engine::Ref<GameManager> target(manager);
        Invoke("InvokeStart", kCountUpDelay, [target] {
            if (target) target->InvokeStart();
        });
    } else {
        // Tutorial levels skip the count-up: show the numbers as they are.
        manager->ResetText();
    }
    manager->ParticlesSelection(particlesName(particles));
}

void LevelConfig::reflect(engine::Reflector<LevelConfig>& r) {
    r.field("cannum", &LevelConfig::cannum)
        .field("numOfBalls", &LevelConfig::numOfBalls)
        .field("windforce", &LevelConfig::windforce)
        .field("timeLimit", &LevelConfig::timeLimit)
        .field("environment", &LevelConfig::environment)
        .field("particles", &LevelConfig::particles);
}
