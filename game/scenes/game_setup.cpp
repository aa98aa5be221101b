#include "game/scenes/game_setup.h"

#include <iostream>

#include "engine/log/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"

void RegisterGame(engine::Engine& engine, const engine::CommandLine&) {
    auto& scenes = engine.scenes();
    scenes.Register(0, "1-Splash", nullptr);
    scenes.Register(1, "2-Main", nullptr);
    scenes.Register(2, "3-Gameplay", nullptr);
    scenes.Register(3, "4-MultiplayerMode", nullptr);
}

void StartGame(engine::Engine& engine) { engine.scenes().LoadSceneNow(0); }

int RunHeadless(engine::Engine& engine, const engine::CommandLine&) {
    StartGame(engine);
    engine.StepSeconds(5.0);
    std::cout << "headless run: scene " << engine.scenes().activeSceneName() << " after "
              << engine.clock().time() << " s\n";
    return 0;
}
