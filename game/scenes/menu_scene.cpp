#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "game/content/level_layout.h"
#include "game/core/ui_manager.h"
#include "game/menu/startobject.h"
#include "game/scenes/persistent_ui.h"
#include "game/scenes/scene_builders.h"
#include "game/scenes/scene_objects.h"
#include "game/scenes/screens.h"

void BuildMenuScene(engine::Engine& engine, const SceneSettings& settings) {
    namespace layout = game::content::layout;
    scene_objects::Camera(engine, {layout::kCameraPosition.x, layout::kCameraPosition.y, layout::kCameraPosition.z},
                          {layout::kCameraLookAt.x, layout::kCameraLookAt.y, layout::kCameraLookAt.z},
                          layout::kCameraVerticalFovDegrees, {0.27f, 0.62f, 0.98f, 1.0f});
    scene_objects::Light(engine);
    const bool returning = UI_Manager::instance.get() != nullptr;
    persistent_ui::EnsureWiredLater(engine, settings);
    scene_screens::BuildCanvas(engine, settings, scene_screens::kDailyRewardsCanvas);
    scene_screens::Finish(engine);
    // The menu's controller lives on the run-wide menu panel: its start steps run on every
    // menu load, the first one through its own start.
    if (returning)
        if (Startobject* menu = engine.world().FindObjectOfType<Startobject>(true)) menu->MenuSceneStarted();
}
