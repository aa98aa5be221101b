/*
 * Creates the basic objects that scene builders place in the engine's world: a tagged main camera,
 * an angled light and textured primitives. Each function returns a reference to the new object, so
 * a caller can go on to adjust it or hang children under it.
 */
#include "game/scenes/scene_objects.h"

#include "engine/camera/camera.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"

namespace scene_objects {

engine::GameObject& Camera(engine::Engine& engine, glm::vec3 eye, glm::vec3 target, float fieldOfView,
                           glm::vec4 background) {
    engine::GameObject* camera = engine.world().CreateObject("Main Camera");
    camera->setTag(engine::Camera::kMainCameraTag);
    camera->transform().setPosition(eye);
    // The eye position is set first because the direction to the target depends on it.
    camera->transform().LookAt(target);
    auto* lens = camera->AddComponent<engine::Camera>();
    lens->fieldOfView = fieldOfView;
    lens->backgroundColor = background;
    return *camera;
}

engine::GameObject& Light(engine::Engine& engine) {
    engine::GameObject* light = engine.world().CreateObject("Directional Light");
    light->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
    return *light;
}

engine::GameObject& Shape(engine::Engine& engine, const std::string& name, engine::MeshShape shape,
                          glm::vec3 position, glm::vec3 size, glm::vec4 colour, engine::TextureDesc texture,
                          engine::GameObject* parent) {
    engine::GameObject* object = engine.world().CreateObject(name, parent);
    // This sets the world position even under a parent; a caller that wants a parent-relative
    // place sets the local position afterwards.
    object->transform().setPosition(position);
    object->transform().setLocalScale(size);
    object->AddComponent<engine::MeshRenderer>(shape, engine::MakeMaterial(name, colour, texture));
    return *object;
}

}  // namespace scene_objects
