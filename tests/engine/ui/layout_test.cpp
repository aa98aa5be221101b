/*
 * Checks how anchored UI rects become screen pixels, and when a change to them takes effect. The
 * first tests compare screen rects and positions with values worked out by hand or by expectedOn,
 * for several screen sizes, pivots and scales. The later ones build a LayoutScene, apply a change
 * inside a frame through FrameScript or between frames, and then walk the widget tree to see that
 * stored world positions agree with the rects. Sizes are in canvas units, 1080x1920 at the
 * reference; y grows upwards, and pixels are units times the canvas scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_module.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Scales such as 1.118 do not give exact floats, so edges are compared to within a fiftieth of a
// pixel by default.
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

// On the 1080x2400 screen the width ratio is 1 and the height ratio 1.25. Their even blend is the
// geometric mean, about 1.118, which makes that canvas about 966x2147 units.
const Screen kScreens[] = {
    {1080, 1920, 1.0f},
    {540, 960, 0.5f},
    {1080, 2400, std::sqrt(1.25f)},  // taller than the reference: a blend of both ratios
};

// The entries in bare braces give anchor minimum, anchor maximum, pivot, position and size. For
// the top right corner, the pivot starts at (1080, 1920) and moves by (-10, -10) to (1070, 1910);
// taking off the size of 200x100 gives the rect's origin, (870, 1810).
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
    // Back from pixels to canvas units: 540x960 at scale 0.5 is again 1080x1920.
    const glm::vec2 canvas = glm::vec2(screen.width, screen.height) / screen.scale;
    const glm::vec2 reference(1080, 1920);
    const Placement& p = c.placement;
    // Offsets of the corners from their anchors at the reference size.
    const glm::vec2 minOffset = glm::vec2(c.atReference.x, c.atReference.y) - p.anchorMin * reference;
    const glm::vec2 maxOffset = glm::vec2(c.atReference.xMax(), c.atReference.yMax()) - p.anchorMax * reference;
    // For the stretched case on 540x960, the offsets are (20, 40) and (-60, -80) from opposite
    // corners. That puts lo at (10, 20) and hi at (510, 920), a rect of 500x900 pixels.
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
            // Panels of earlier cases stay on the canvas, and siblings must not affect each
            // other's place. No frame runs before the rect is read, so it has to be right at once.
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
    // The 50 units stay 50 pixels, halved by the canvas and doubled by the parent. The widget is
    // centred on the parent's corner, hence the 25 taken off below.
    GameObject& corner = CreatePanel(parent, "Corner", palette::kPanel, Placement::At({1, 1}, {0, 0}, {50, 50}));
    // Parent spans 1200x800 canvas units from the centre: its top-right is at (270 + 600, 480 + 400) pixels.
    expectRect(corner.GetComponent<RectTransform>()->screenRect(), {870 - 25, 880 - 25, 50, 50});
    // The local rect is in the parent's own units and leaves out its scale of 2; with the pivot at
    // the lower left it starts at zero.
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
    // The anchor is the canvas's lower-left corner and the scale is 1, so pixels and anchored
    // units are the same numbers here.
    EXPECT_NEAR(rt.anchoredPosition().x, 150, 1e-3f);
    EXPECT_NEAR(rt.anchoredPosition().y, 260, 1e-3f);
    engine.StepFrames(1);
    EXPECT_NEAR(panel.transform().position().x, 150, 1e-3f);
    expectRect(rt.screenRect(), {110, 220, 80, 80});

    // A new screen size moves the widget with its anchor.
    engine.setScreenSize(540, 960);
    engine.StepFrames(1);
    // The anchored position stays (150, 260) units; at half scale that is (75, 130) pixels.
    EXPECT_NEAR(panel.transform().position().x, 75, 1e-3f);
    EXPECT_NEAR(panel.transform().position().y, 130, 1e-3f);
}

TEST(UiLayout, RootCanvasRectDescribesTheWholeCanvas) {
    Engine engine;
    engine.setScreenSize(540, 960);
    Canvas& canvas = CreateCanvas(engine.world(), "Canvas");
    Canvas::ForceUpdateCanvases();
    RectTransform& rt = *canvas.GetComponent<RectTransform>();
    // Size and anchored position are in canvas units, while the world position below is in pixels,
    // so the same centre reads (540, 960) and then (270, 480).
    EXPECT_EQ(rt.sizeDelta(), glm::vec2(1080, 1920));
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(540, 960));
    EXPECT_EQ(canvas.transform().position(), glm::vec3(270, 480, 0));
}

namespace {

// Runs a change from inside a frame, the way a tween or a game script makes it.
class FrameScript : public Component {
    TT_COMPONENT(FrameScript)
public:
    std::function<void()> once;
    void Update() override {
        // The function is moved out and the member cleared before it runs, so it runs once, and a
        // change that sets once again would keep its new function for a later frame.
        if (auto run = std::move(once)) {
            once = nullptr;
            run();
        }
    }
};

// Every shown widget's world position is its pivot on screen, as the rects say now.
void expectEveryShownWidgetInPlace(const GameObject& go) {
    for (const auto& child : go.children()) {
        // A hidden child is skipped with its whole subtree; positions are only expected to be
        // right for what is shown.
        if (!child->activeSelf()) continue;
        if (child->GetComponent<RectTransform>()) {
            // The frame is worked out from the rects now, while the Transform holds what was last
            // stored, so a missed layout shows as a difference.
            const glm::vec2 pivot = frameOf(*child).toScreen.origin;
            const glm::vec3 at = child->transform().position();
            EXPECT_NEAR(at.x, pivot.x, 1e-2f) << child->path();
            EXPECT_NEAR(at.y, pivot.y, 1e-2f) << child->path();
        }
        expectEveryShownWidgetInPlace(*child);
    }
}

// A half-scale canvas with a shown panel and a hidden one, each with a child anchored to it, so
// that a change to a parent must also reach a widget below it. The raw pointers refer to objects
// in this engine's world and are not owned here.
struct LayoutScene {
    LayoutScene() {
        engine.setScreenSize(540, 960);
        canvas = &CreateCanvas(engine.world(), "Canvas");
        panel = &CreatePanel(*canvas->gameObject(), "Panel", palette::kPanel, Placement::Centre({0, 0}, {600, 400}));
        corner = &CreatePanel(*panel, "Corner", palette::kPanel, Placement::At({1, 1}, {-10, -10}, {50, 50}));
        hidden = &CreatePanel(*canvas->gameObject(), "Hidden", palette::kPanel, Placement::Top(200));
        inner = &CreatePanel(*hidden, "Inner", palette::kPanel, Placement::At({0, 0}, {30, 30}, {40, 40}));
        // Hidden before the first frame, so no frame has run with it shown; a change that shows it
        // later needs both the panel and Inner put in place.
        hidden->SetActive(false);
        script = engine.world().CreateObject("Script")->AddComponent<FrameScript>();
        // Lets the first layout settle, so that what a test sees afterwards comes from its own
        // change.
        engine.StepFrames(2);
    }
    RectTransform& rectOf(GameObject* go) { return *go->GetComponent<RectTransform>(); }
    Engine engine;
    Canvas* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* corner = nullptr;
    GameObject* hidden = nullptr;
    GameObject* inner = nullptr;
    FrameScript* script = nullptr;
};

struct LayoutChange {
    const char* name;
    std::function<void(LayoutScene&)> apply;
};

// Both tests below give each entry a new scene, so entries can alter anything without affecting
// the next. Those that work on the hidden panel also show it, since the walk would otherwise pass
// over it.
const LayoutChange kLayoutChanges[] = {
    {"parent resized", [](LayoutScene& s) { s.rectOf(s.panel).setSizeDelta({800, 300}); }},
    {"parent anchors moved", [](LayoutScene& s) { s.rectOf(s.panel).SetAnchors({0, 0}, {0.5f, 0.5f}); }},
    {"parent pivot moved", [](LayoutScene& s) { s.rectOf(s.panel).setPivot({0, 1}); }},
    {"parent size set on one axis",
     [](LayoutScene& s) { s.rectOf(s.panel).SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 320); }},
    {"child anchored elsewhere", [](LayoutScene& s) { s.rectOf(s.corner).setAnchoredPosition({40, 25}); }},
    {"child offsets set", [](LayoutScene& s) { s.rectOf(s.corner).setOffsetMax({5, 5}); }},
    {"tween moves the child", [](LayoutScene& s) { s.corner->transform().setPosition({100, 120, 0}); }},
    {"panel stretched", [](LayoutScene& s) { s.rectOf(s.panel).Stretch({10, 20}, {30, 40}); }},
    {"screen resized", [](LayoutScene& s) { s.engine.setScreenSize(1080, 2400); }},
    {"canvas reference changed", [](LayoutScene& s) { s.canvas->referenceResolution = {720, 1280}; }},
    {"hidden panel resized, then shown",
     [](LayoutScene& s) {
         s.rectOf(s.hidden).setSizeDelta({0, 500});
         s.hidden->SetActive(true);
     }},
    {"hidden panel shown after its canvas changed",
     [](LayoutScene& s) {
         // The canvas scale goes from 0.5 to 0.75 while the panel is hidden, so showing it must
         // not bring back positions from the old scale.
         s.canvas->referenceResolution = {720, 1280};
         s.hidden->SetActive(true);
     }},
    {"child moved to another parent", [](LayoutScene& s) { s.corner->SetParent(s.hidden, false); s.hidden->SetActive(true); }},
    {"new widget added", [](LayoutScene& s) {
         CreatePanel(*s.corner, "New", palette::kPanel, Placement::At({0, 1}, {5, -5}, {10, 10}));
     }},
};

}  // namespace

// Whatever changed during a frame, by a setter, a tween, the screen or the hierarchy, is laid
// out by the end of that frame; nothing else is touched.
TEST(UiLayout, ChangesMadeDuringAFrameAreLaidOutInThatFrame) {
    for (const LayoutChange& change : kLayoutChanges) {
        SCOPED_TRACE(change.name);
        LayoutScene scene;
        // Captures the loop's variables by reference, which holds because the frame that runs it
        // is stepped before they go out of scope.
        scene.script->once = [&] { change.apply(scene); };
        scene.engine.StepFrames(1);
        // An emptied function proves that the change ran. Without this, a script that never ran
        // would leave the old layout intact and the walk would pass.
        ASSERT_FALSE(scene.script->once);
        expectEveryShownWidgetInPlace(*scene.canvas->gameObject());
    }
}

TEST(UiLayout, ChangesMadeBetweenFramesAreLaidOutByTheNextFrameOrAForcedUpdate) {
    for (const LayoutChange& change : kLayoutChanges) {
        SCOPED_TRACE(change.name);
        LayoutScene scene;
        change.apply(scene);
        // No frame is stepped here, so the forced update alone has to carry the change through.
        Canvas::ForceUpdateCanvases();
        expectEveryShownWidgetInPlace(*scene.canvas->gameObject());
    }
}

TEST(UiLayout, SliderMovedByItsValueLaysOutItsFillInTheSameFrame) {
    LayoutScene scene;
    GameObject& track = CreatePanel(*scene.canvas->gameObject(), "Track", palette::kPanel, Placement::Centre({0, 0}, {400, 40}));
    GameObject& fill = CreatePanel(track, "Fill", palette::kPanel, Placement::Fill());
    auto* slider = track.AddComponent<Slider>();
    slider->fillRect = fill.GetComponent<RectTransform>();
    // Settles the new track and fill first, so the next frame has only the slider's change to deal
    // with.
    scene.engine.StepFrames(1);
    scene.script->once = [&] { slider->setValue(0.25f); };
    scene.engine.StepFrames(1);
    expectEveryShownWidgetInPlace(*scene.canvas->gameObject());
    // The rect given by the component and the one worked out through the parents have to agree.
    expectRect(fill.GetComponent<RectTransform>()->screenRect(), frameOf(fill).screenRect());
    // The track's 400 units are 200 pixels at half scale, so a value of 0.25 leaves a fill 50
    // pixels wide.
    EXPECT_NEAR(fill.GetComponent<RectTransform>()->screenRect().width, 0.25f * frameOf(track).screenRect().width, 1e-2f);
}
