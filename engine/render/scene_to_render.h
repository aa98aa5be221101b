#pragma once
// Describes the world's 3D frame for the renderer: the main camera, every enabled MeshRenderer on
// an active object, the live particles of every enabled ParticleSystem, the light and the sky.
// Call once a frame after the engine's frame; the scene's vectors keep their capacity.
#include <cstddef>
#include <vector>

#include "engine/render/render_scene.h"

namespace engine {

class Engine;
class GameObject;

// The light and sky when the world says nothing of its own. The sky follows the main camera's
// background colour, so each environment tints it through its camera.
struct SceneLook {
    DirectionalLight light;
    glm::vec3 ambient{0.36f, 0.39f, 0.46f};
    float skyBottomLift = 0.55f;  // how much lighter the horizon is than the camera's background
    bool fog = true;
    float fogStart = 25.0f;
    float fogEnd = 90.0f;
};

class SceneToRender {
public:
    explicit SceneToRender(SceneLook look = {}) : look_(look) {}

    void build(Engine& engine, RenderScene& out);

    // Meshes seen in the last build, drawn or not (for the inspector and the benchmark).
    std::size_t meshCount() const { return meshes_; }
    bool hadCamera() const { return hadCamera_; }

private:
    void addCamera(RenderScene& out);
    void addTree(const GameObject& object, const glm::mat4& parentWorld, bool underBody, RenderScene& out);
    void addParticles(Engine& engine, RenderScene& out);
    void limitStaticCasters(RenderScene& out);

    SceneLook look_;
    std::vector<std::size_t> staticCasters_;  // items that cast only because their flag says so
    std::size_t bodyCasters_ = 0;
    std::size_t meshes_ = 0;
    bool hadCamera_ = false;
};

}  // namespace engine
