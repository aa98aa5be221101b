#pragma once
// Draws a RenderScene with OpenGL: a shadow map from the directional light (redrawn only when a
// caster moved), sky gradient, shaded shapes with procedural textures and their shadows,
// see-through items back to front, then particles. The 3D scene is drawn multisampled into a
// target of its own, at full or reduced resolution, and scaled up to the window.
#include <memory>

#include <glm/vec2.hpp>

#include "engine/render/render_scene.h"

namespace engine {

class TextureCache;
class Window;

struct RenderStats {
    int drawCalls = 0;
    int opaqueItems = 0;
    int transparentItems = 0;
    int particles = 0;
    int blobCasters = 0;     // only where no shadow map could be made
    int shadowCasters = 0;   // drawn into the shadow map this frame (none while it is kept)
};

class Renderer {
public:
    // Uses the window's GL context. Empty when the shaders of the sky and the shapes do not
    // build (logged). Particles and the shadow map come from the second frame on (or when first
    // drawn); a pass whose shader does not build is left out then (logged).
    static std::unique_ptr<Renderer> create(Window& window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws into the window's back buffer, sized `framebufferSize` (Window::drawableSize()).
    void draw(const RenderScene& scene, glm::ivec2 framebufferSize);

    // Draws the 3D scene at this share of the framebuffer's resolution (0.25..1) and scales it
    // up; the UI stays sharp.
    void setRenderScale(float scale);
    float renderScale() const;

    TextureCache& textures();
    const RenderStats& lastStats() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
