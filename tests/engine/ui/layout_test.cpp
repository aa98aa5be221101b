#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_module.h"

using namespace engine;
using namespace engine::ui;

namespace {

void expectRect(const Rect& r, const Rect& want, float tolerance = 0.02f) {
    EXPECT_NEAR(r.x, want.x, tolerance);
    EXPECT_NEAR(r.y, want.y, tolerance);
    EXPECT_NEAR(r.width, want.width, tolerance);
    EXPECT_NEAR(r.height, want.height, tolerance);
}

struct Screen {
    int width, height;
    float scale;  // expected canvas scale factor with the default width/height match
};

struct AnchorCase {
    const char* name;
    Placement placement;
    Rect atReference;  // the rect at 1080x1920, in pixels (= canvas units)
};

const Screen kScreens[] = {
    {1080, 1920, 1.0f},
    {540, 960, 0.5f},
    {1080, 2400, std::sqrt(1.25f)},  // taller than the reference: a blend of both ratios
};

const AnchorCase kAnchorCases[] = {
    {"centred", Placement::Centre({100, -200}, {300, 120}), {490, 700, 300, 120}},
    {"stretched with insets", Placement::Fill({20, 40}, {60, 80}), {20, 40, 1000, 1800}},
    {"top right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}}, {870, 1810, 200, 100}},
    {"bottom band", Placement::Bottom(150, 30), {0, 30, 1080, 150}},
    {"left half", {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0, 540, 1920}},
};

// Where a rect given at the reference resolution lands on another screen: each edge keeps its
// anchor's fraction of the canvas, offsets scale with the canvas.
Rect expectedOn(const Screen& screen, const AnchorCase& c) {
    const glm::vec2 canvas = glm::vec2(screen.width, screen.height) / screen.scale;
    const glm::vec2 reference(1080, 1920);
    const Placement& p = c.placement;
    // Offsets of the corners from their anchors at the reference size.
    const glm::vec2 minOffset = glm::vec2(c.atReference.x, c.atReference.y) - p.anchorMin * reference;
    const glm::vec2 maxOffset = glm::vec2(c.atReference.xMax(), c.atReference.yMax()) - p.anchorMax * reference;
    const glm::vec2 lo = (p.anchorMin * canvas + minOffset) * screen.scale;
    const glm::vec2 hi = (p.anchorMax * canvas + maxOffset) * screen.scale;
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

TEST(UiLayout, AnchorsPlaceRectsOnEveryScreenSize) {
    for (const Screen& screen : kScreens) {
        Engine engine;
        engine.setScreenSize(screen.width, screen.height);
        Canvas& canvas = CreateCanvas(engine.world(), "Canvas");
        EXPECT_NEAR(canvas.scaleFactor(), screen.scale, 1e-4f) << screen.width << "x" << screen.height;
        for (const AnchorCase& c : kAnchorCases) {
            GameObject& panel = CreatePanel(*canvas.gameObject(), c.name, palette::kPanel, c.placement);
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(screen.width) + "x" + std::to_string(screen.height));
            expectRect(panel.GetComponent<RectTransform>()->screenRect(), expectedOn(screen, c));
        }
    }
}

TEST(UiLayout, ChildRectsFollowTheirParentsPivotAndScale) {
    Engine engine;
    engine.setScreenSize(540, 960);
    Canvas& canvas = CreateCanvas(engine.world(), "Canvas");
    // A parent whose lower-left corner sits on the screen centre, grown to double size.
    GameObject& parent = CreatePanel(*canvas.gameObject(), "Parent", palette::kPanel,
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {600, 400}});
    parent.transform().setLocalScale({2, 2, 1});
    GameObject& corner = CreatePanel(parent, "Corner", palette::kPanel, Placement::At({1, 1}, {0, 0}, {50, 50}));
    // Parent spans 1200x800 canvas units from the centre: its top-right is at (270 + 600, 480 + 400) pixels.
    expectRect(corner.GetComponent<RectTransform>()->screenRect(), {870 - 25, 880 - 25, 50, 50});
    expectRect(parent.GetComponent<RectTransform>()->rect(), {0, 0, 600, 400});
}

TEST(UiLayout, TransformsCarryScreenPositionsBothWays) {
    Engine engine;
    Canvas& canvas = CreateCanvas(engine.world(), "Canvas");
    GameObject& panel = CreatePanel(*canvas.gameObject(), "Panel", palette::kPanel,
                                    Placement::At({0, 0}, {100, 200}, {80, 80}));
    RectTransform& rt = *panel.GetComponent<RectTransform>();
    Canvas::ForceUpdateCanvases();
    // The layout puts a widget's pivot, in screen pixels, into its world position.
    EXPECT_NEAR(panel.transform().position().x, 100, 1e-3f);
    EXPECT_NEAR(panel.transform().position().y, 200, 1e-3f);

    // A tween moving the Transform moves the anchored position by the same amount, and the
    // next layout keeps it there.
    panel.transform().setPosition({150, 260, 0});
    EXPECT_NEAR(rt.anchoredPosition().x, 150, 1e-3f);
    EXPECT_NEAR(rt.anchoredPosition().y, 260, 1e-3f);
    engine.StepFrames(1);
    EXPECT_NEAR(panel.transform().position().x, 150, 1e-3f);
    expectRect(rt.screenRect(), {110, 220, 80, 80});

    // A new screen size moves the widget with its anchor.
    engine.setScreenSize(540, 960);
    engine.StepFrames(1);
    EXPECT_NEAR(panel.transform().position().x, 75, 1e-3f);
    EXPECT_NEAR(panel.transform().position().y, 130, 1e-3f);
}

TEST(UiLayout, RootCanvasRectDescribesTheWholeCanvas) {
    Engine engine;
    engine.setScreenSize(540, 960);
    Canvas& canvas = CreateCanvas(engine.world(), "Canvas");
    Canvas::ForceUpdateCanvases();
    RectTransform& rt = *canvas.GetComponent<RectTransform>();
    EXPECT_EQ(rt.sizeDelta, glm::vec2(1080, 1920));
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(540, 960));
    EXPECT_EQ(canvas.transform().position(), glm::vec3(270, 480, 0));
}
