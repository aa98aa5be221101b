/*
 * Start hands Invoke a lambda that runs loadSplash after secondsToLoadNextScene, a reflected field
 * that is 5 seconds unless set otherwise.
 */
#include "game/core/empty_scene.h"

#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/core/scene_names.h"

void EmptyScene::Start() { Invoke("loadSplash", secondsToLoadNextScene, [this] { loadSplash(); }); }

void EmptyScene::loadSplash() { engine().scenes().LoadScene(scenes::kSplash); }

void EmptyScene::reflect(engine::Reflector<EmptyScene>& r) {
    r.field("secondsToLoadNextScene", &EmptyScene::secondsToLoadNextScene);
}
