#include "game/content/level_layout.h"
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
    persistent_ui::Ensure(engine, settings);
    scene_screens::BuildCanvas(engine, settings, scene_screens::kDailyRewardsCanvas);
    scene_screens::Finish(engine);
    // The menu's controller outlives the scene; its start steps run again on every return.
    if (Startobject* menu = Startobject::instance.get()) menu->MenuSceneStarted();
}
