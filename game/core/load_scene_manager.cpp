#include "game/core/load_scene_manager.h"

#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"

void LoadSceneManager::Start() { Invoke("loadScene", delay, [this] { loadScene(); }); }

// An unknown name is refused and logged by the scene manager.
void LoadSceneManager::loadScene() { engine().scenes().LoadScene(sceneName); }

void LoadSceneManager::reflect(engine::Reflector<LoadSceneManager>& r) {
    r.field("delay", &LoadSceneManager::delay).field("sceneName", &LoadSceneManager::sceneName);
}
