// The world and its UI through both bridges onto a real GL frame.
#include <gtest/gtest.h>

#include "engine/anim/mesh_renderer.h"
#include "engine/camera/camera.h"
#include "engine/object/world.h"
#include "engine/render/scene_to_render.h"
#include "engine/render/ui_to_painter.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_module.h"
#include "tests/render/gl_test_context.h"

namespace engine::testing {
namespace {

// The floor of 120 is far below the material's full red, so a box face drawn darker still counts.
// The two UI colours below are held to tighter limits.
bool isRed(const Rgba8& c) { return c.r > 120 && c.g < 70 && c.b < 70; }
bool isBlue(const Rgba8& c) { return c.b > 200 && c.r < 40 && c.g < 40; }
bool isGreen(const Rgba8& c) { return c.g > 200 && c.r < 40 && c.b < 40; }

glm::ivec2 pixelOf(glm::vec2 p) { return glm::ivec2(glm::floor(p)); }

class BridgesFrameTest : public GlTest {
protected:
    BridgesFrameTest() : GlTest({180, 320}) {}

    void SetUp() override {
        GlTest::SetUp();
        // A skip or failure in the base SetUp returns only from that function, so this one has to
        // stop by itself before it uses gl.
        if (!gl) return;
        // The engine lays out its UI for the same size as the GL frame, so the placements it
        // reports can be used directly as frame pixels.
        engine.setScreenSize(gl->size().x, gl->size().y);

        GameObject& eye = *engine.world().CreateObject("Main Camera");
        eye.setTag(Camera::kMainCameraTag);
        eye.transform().setPosition({0.0f, 1.0f, -5.0f});
        Camera& camera = *eye.AddComponent<Camera>();
        camera.backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        camera.fieldOfView = 50.0f;

        GameObject& can = *engine.world().CreateObject("Can");
        can.transform().setPosition({0.0f, 1.0f, 0.0f});
        can.AddComponent<MeshRenderer>(MeshShape::Box, MakeMaterial("red", {1.0f, 0.0f, 0.0f, 1.0f}));

        ui::Canvas& canvas = ui::CreateCanvas(engine.world(), "Canvas");
        badge = &ui::CreateImage(*canvas.gameObject(), "Badge", {0.0f, 0.0f, 1.0f, 1.0f},
                                 ui::Placement::At({0.0f, 0.0f}, {160.0f, 160.0f}, {200.0f, 200.0f}));
        bar = &ui::CreateImage(*canvas.gameObject(), "Bar", {0.0f, 1.0f, 0.0f, 1.0f},
                               ui::Placement::At({0.5f, 1.0f}, {0.0f, -400.0f}, {500.0f, 40.0f}));
        bar->transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    }

    // Renders the current state of the world and the UI into one image. Layout runs before the
    // draw list is built, since the list takes its positions from it. Tests must call this before
    // they read scene.camera, which the bridge fills in here.
    Image drawBoth() {
        bridge.build(engine, scene);
        auto* uiModule = engine.module<ui::UiModule>();
        uiModule->UpdateLayout();
        uiModule->BuildDrawList(commands);
        const glm::vec2 screen(gl->size());
        return gl->drawFrame(scene, [&](UiPainter& painter) {
            // The commands are in engine screen pixels, while the painter may use a different
            // screen size, so the scale is taken between the two.
            paintUiCommands(commands, painter, UiScale::between(screen, painter.screenSize()), &rotator);
        });
    }

    Engine engine;
    SceneToRender bridge;
    RenderScene scene;
    std::vector<ui::UiDrawCommand> commands;
    ImGuiBackgroundRotator rotator;
    // Both pointers refer to images owned by the engine's world and stay null when SetUp stops
    // early for lack of GL.
    ui::Image* badge = nullptr;
    ui::Image* bar = nullptr;
};

TEST_F(BridgesFrameTest, TheBoxAndTheWidgetsLandWhereTheEngineSaysTheyAre) {
    const Image frame = drawBoth();
    const glm::ivec2 size = gl->size();

    const glm::ivec2 can = projectToPixel(scene.camera, {0.0f, 1.0f, 0.0f}, size);
    EXPECT_TRUE(isRed(frame.at(can.x, can.y))) << "box centre";
    const glm::ivec2 beside = projectToPixel(scene.camera, {1.5f, 1.0f, 0.0f}, size);
    EXPECT_FALSE(isRed(frame.at(beside.x, beside.y))) << "beside the box";

    auto* uiModule = engine.module<ui::UiModule>();
    const ui::ScreenPlacement badgeAt = uiModule->PlacementOf(*badge->gameObject());
    ASSERT_TRUE(badgeAt.valid);
    const glm::ivec2 b = pixelOf(badgeAt.rect.center());
    EXPECT_TRUE(isBlue(frame.at(b.x, b.y))) << "badge centre";
    // Four pixels beyond the corner on both axes keeps edge rounding and smoothing from deciding
    // the result.
    const glm::ivec2 outside = pixelOf(badgeAt.rect.max() + glm::vec2(4.0f));
    EXPECT_FALSE(isBlue(frame.at(outside.x, outside.y))) << "past the badge's corner";

    // The bar is turned a quarter: tall and thin on screen, not wide and flat.
    const ui::ScreenPlacement barAt = uiModule->PlacementOf(*bar->gameObject());
    ASSERT_TRUE(barAt.valid);
    const glm::vec2 c = barAt.rect.center();
    // The reach is a share of the bar's unturned width. For a bar of 500 by 40 it is 175, which is
    // inside the half length of 250 but far outside the half thickness of 20. So the points above
    // and below must be green and the one to the side must not.
    const float reach = barAt.rect.width * 0.35f;
    EXPECT_TRUE(isGreen(frame.at(pixelOf(c).x, pixelOf(c).y)));
    EXPECT_TRUE(isGreen(frame.at(pixelOf(c + glm::vec2(0.0f, reach)).x, pixelOf(c + glm::vec2(0.0f, reach)).y)));
    EXPECT_TRUE(isGreen(frame.at(pixelOf(c - glm::vec2(0.0f, reach)).x, pixelOf(c - glm::vec2(0.0f, reach)).y)));
    EXPECT_FALSE(isGreen(frame.at(pixelOf(c + glm::vec2(reach, 0.0f)).x, pixelOf(c + glm::vec2(reach, 0.0f)).y)));
}

TEST_F(BridgesFrameTest, HiddenThingsAreNotDrawn) {
    // Both objects are switched off before drawBoth, because the scene and the draw list are built
    // from the world inside that call.
    engine.world().Find("Can")->SetActive(false);
    badge->gameObject()->SetActive(false);
    const Image frame = drawBoth();
    const glm::ivec2 can = projectToPixel(scene.camera, {0.0f, 1.0f, 0.0f}, gl->size());
    EXPECT_FALSE(isRed(frame.at(can.x, can.y)));
    int blue = 0;
    // Counts over the whole frame, so a badge drawn in the wrong place is caught too. The bar is
    // still shown, but its green fails the blue test.
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) blue += isBlue(frame.at(x, y)) ? 1 : 0;
    EXPECT_EQ(blue, 0);
}

}  // namespace
}  // namespace engine::testing
