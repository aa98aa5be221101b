#pragma once
// A real window, renderer and UI layer for drawing tests. It tries SDL's offscreen driver,
// then the display we run under, then an Xvfb of its own. Without any GL the tests skip,
// except on CI (CI set), where they fail.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "engine/render/image.h"
#include "engine/render/render_scene.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_layer.h"
#include "engine/render/ui_painter.h"
#include "engine/render/window.h"

namespace engine::testing {

class XvfbServer;

struct GlTestContext {
    std::shared_ptr<XvfbServer> xvfb;  // outlives the window
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiLayer> ui;

    GlTestContext();
    ~GlTestContext();

    // Draws the scene and the UI, reads the frame back, presents it.
    Image drawFrame(const RenderScene& scene, const std::function<void(UiPainter&)>& drawUi = {});
    glm::ivec2 size() const { return window->drawableSize(); }
};

// Empty, with the reason in whyNot, when no GL context can be made anywhere.
std::unique_ptr<GlTestContext> openGlTestContext(glm::ivec2 size, std::string& whyNot);

bool glTestsMustRun();

// A fixture holding a context, skipping (or failing on CI) when there is none.
class GlTest : public ::testing::Test {
protected:
    explicit GlTest(glm::ivec2 size = {160, 240}) : size_(size) {}
    void SetUp() override;
    void TearDown() override { gl.reset(); }

    std::unique_ptr<GlTestContext> gl;

private:
    glm::ivec2 size_;
};

// Where a world point lands on the frame, in pixels from the bottom left.
glm::ivec2 projectToPixel(const RenderCamera& camera, glm::vec3 world, glm::ivec2 frameSize);

// Perceived brightness 0..255.
float luminance(const Rgba8& c);

}  // namespace engine::testing
