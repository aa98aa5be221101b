/*
 * Checks that a window, its renderer and its UI layer can be opened on one thread and used on
 * another. WindowStart::begin starts the opening and take() hands the result to the calling
 * thread, where the tests draw and read pixels back as proof that the GL context really moved.
 * Starts that are taken twice or never taken are covered too. The last test compares text drawn
 * from a font atlas built beforehand with text from the layer's own fonts.
 */
#include "engine/render/window_start.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/ui_fonts.h"
#include "engine/render/ui_layer.h"
#include "tests/render/gl_test_context.h"

namespace engine::testing {
namespace {

// Hidden and without vsync, so the tests neither show anything nor wait for a display's refresh.
WindowOptions smallHiddenWindow(bool offscreen) {
    WindowOptions options;
    options.width = 160;
    options.height = 240;
    options.visible = false;
    options.vsync = false;
    options.resizable = false;
    options.offscreen = offscreen;
    return options;
}

// Opened on the start's own thread and taken over by this one: offscreen GL, else the display.
OpenedWindow openedElsewhere() {
    for (const bool offscreen : {true, false}) {
        // Without DISPLAY there is nothing to open a window on, so the second attempt is skipped
        // and the result stays empty.
        if (!offscreen && std::getenv("DISPLAY") == nullptr) continue;
        auto start = WindowStart::begin(smallHiddenWindow(offscreen));
        // The start is destroyed as this returns, so what was taken has to live on without it.
        if (OpenedWindow opened = start->take()) return opened;
    }
    return {};
}

// A macro because FAIL and GTEST_SKIP return from the function they stand in; inside a helper they
// would leave only the helper and the test would go on without a context.
#define SKIP_WITHOUT_GL(opened)                                               \
    if (!(opened)) {                                                          \
        if (glTestsMustRun()) FAIL() << "CI needs a GL context";              \
        GTEST_SKIP() << "no GL context here (offscreen or on a display)";     \
    }

RenderScene redBoxOnBlue() {
    RenderScene scene;
    scene.camera = RenderCamera::lookingAt({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    // One colour from top to bottom, so the sky pixel a test samples does not depend on its
    // height.
    scene.sky.top = scene.sky.bottom = {0.1f, 0.2f, 0.9f};
    DrawItem box;
    box.shape = ShapeKind::Box;
    box.model = glm::scale(glm::mat4(1.0f), glm::vec3(1.5f));
    box.colour = {1.0f, 0.0f, 0.0f, 1.0f};
    box.gloss = 0.0f;
    scene.items.push_back(box);
    return scene;
}

TEST(WindowStartTest, OpenedOnItsOwnThreadItDrawsOnTheThreadThatTakesIt) {
    OpenedWindow opened = openedElsewhere();
    SKIP_WITHOUT_GL(opened);
    EXPECT_GT(opened.times.window, 0.0);
    // The times may not decrease in this order: the window is ready first, then the renderer, then
    // the UI.
    EXPECT_LE(opened.times.window, opened.times.renderer);
    EXPECT_LE(opened.times.renderer, opened.times.ui);

    const glm::ivec2 size = opened.window->drawableSize();
    // The scene is drawn first and the UI over it, so the green rectangle has to cover the sky in
    // its corner.
    opened.renderer->draw(redBoxOnBlue(), size);
    opened.ui->beginFrame();
    opened.ui->painter().rect({0, 0, 30, 30}, {0.0f, 1.0f, 0.0f, 1.0f});
    opened.ui->endFrame();
    // Read before present(), because the back buffer's contents are undefined after a swap.
    const Image frame = readFramebuffer(size);
    ASSERT_FALSE(frame.empty());
    const Rgba8 middle = frame.at(frame.width / 2, frame.height / 2);
    // Inside the 30 by 30 rectangle that starts at (0, 0); the sky sample is taken from the
    // opposite corner, clear of it. The colour limits are loose, since shading may shift the exact
    // values.
    const Rgba8 corner = frame.at(5, 5);
    const Rgba8 sky = frame.at(frame.width - 3, frame.height - 3);
    EXPECT_TRUE(middle.r > 140 && middle.g < 60) << "the box";
    EXPECT_TRUE(corner.g > 230 && corner.r < 20) << "the UI";
    EXPECT_TRUE(sky.b > 180 && sky.r < 60) << "the sky";
    opened.window->present();
}

TEST(WindowStartTest, GivesItsWindowOnlyOnce) {
    for (const bool offscreen : {true, false}) {
        if (!offscreen && std::getenv("DISPLAY") == nullptr) continue;
        auto start = WindowStart::begin(smallHiddenWindow(offscreen));
        const OpenedWindow first = start->take();
        // Opening failed this way, so the other is tried. Once one has opened, the test returns
        // after checking that the second take() is empty.
        if (!first) continue;
        EXPECT_FALSE(start->take());
        return;
    }
    // Reached only when neither way gave a window, so the condition is fixed to false.
    SKIP_WITHOUT_GL(false);
}

// A start nobody takes (the game failed to start) closes its window and leaves SDL as it found it.
TEST(WindowStartTest, AWindowNobodyTookIsClosedAndTheNextOneOpens) {
    for (int round = 0; round < 2; ++round) {
        // Destroyed untaken at the end of each round. The second round begins after a first one
        // was abandoned, and the drawing below shows that a window can still be opened and used
        // after both.
        const auto start = WindowStart::begin(smallHiddenWindow(true));
    }
    OpenedWindow opened = openedElsewhere();
    SKIP_WITHOUT_GL(opened);
    opened.renderer->draw(redBoxOnBlue(), opened.window->drawableSize());
    const Image frame = readFramebuffer(opened.window->drawableSize());
    ASSERT_FALSE(frame.empty());
    EXPECT_GT(frame.at(frame.width / 2, frame.height / 2).r, 140);
}

// Fonts rasterised beforehand for another pixel ratio would draw blurred or oversized text: the
// UI layer makes them again, and text looks as with fonts made in place.
class PreparedFontsTest : public GlTest, public ::testing::WithParamInterface<float> {};

TEST_P(PreparedFontsTest, TextLooksTheSameAsWithFontsMadeInPlace) {
    const auto drawText = [this] {
        return gl->drawFrame(RenderScene{}, [](UiPainter& ui) {
            TextStyle style;
            style.size = 22.0f;
            style.colour = {1.0f, 1.0f, 1.0f, 1.0f};
            ui.text({0, 80, 160, 60}, "Tin 0123", style);
        });
    };
    const Image inPlace = drawText();
    // The old layer is gone before the new one is created, so two layers never share the window
    // and the renderer's textures.
    gl->ui.reset();
    gl->ui = UiLayer::create(*gl->window, gl->renderer->textures(), buildUiFontAtlas(GetParam()));
    ASSERT_NE(gl->ui, nullptr);
    const Image prepared = drawText();
    ASSERT_FALSE(inPlace.empty());
    // Compared byte for byte: even slightly different smoothing of the glyphs fails.
    EXPECT_EQ(prepared.rgba, inPlace.rgba);
}

// Whatever the window's own ratio is, at least one of these differs from it, so fonts made for the
// wrong ratio are always among the cases.
INSTANTIATE_TEST_SUITE_P(PixelRatios, PreparedFontsTest, ::testing::Values(1.0f, 2.0f));

}  // namespace
}  // namespace engine::testing
