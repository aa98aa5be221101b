#pragma once
// Small pieces every scene builder uses: a camera position, a light, a shaded box.
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/mesh_renderer.h"
#include "engine/anim/texture_desc.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace scene_objects {

// The main camera at eye, looking at target, with a vertical field of view in degrees.
engine::GameObject& Camera(engine::Engine& engine, glm::vec3 eye, glm::vec3 target, float fieldOfView,
                           glm::vec4 background);
// The sun: a directional light shining down and forward.
engine::GameObject& Light(engine::Engine& engine);
// A primitive shape with its own material, centred at position with the given size.
engine::GameObject& Shape(engine::Engine& engine, const std::string& name, engine::MeshShape shape,
                          glm::vec3 position, glm::vec3 size, glm::vec4 colour, engine::TextureDesc texture = {},
                          engine::GameObject* parent = nullptr);

}  // namespace scene_objects
