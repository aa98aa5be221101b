#pragma once
// The four scenes, built in code: objects, components, their scene values and the buttons'
// bindings. They hold no rules.
#include "game/scenes/scene_settings.h"

namespace engine {
class Engine;
}

// 0 "1-Splash": the first-run defaults and a loading screen that goes on to the menu.
void BuildSplashScene(engine::Engine& engine, const SceneSettings& settings);
// 1 "2-Main": the menus, on the persistent interface (built on the first visit).
void BuildMenuScene(engine::Engine& engine, const SceneSettings& settings);
// 2 "3-Gameplay": camera, light, floor and table, the level controller and its head-up bar.
void BuildLevelScene(engine::Engine& engine, const SceneSettings& settings);
// 3 "4-MultiplayerMode": the match against the computer.
void BuildMatchScene(engine::Engine& engine, const SceneSettings& settings);
