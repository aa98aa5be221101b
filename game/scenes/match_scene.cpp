#include "game/scenes/scene_builders.h"
#include "game/scenes/screens.h"

void BuildMatchScene(engine::Engine& engine, const SceneSettings& settings) {
    scene_screens::BuildCanvas(engine, settings, scene_screens::kMatchCanvas);
    scene_screens::Finish(engine);
}
