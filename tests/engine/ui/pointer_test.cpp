/*
 * Checks how pointer input finds a widget, turns into a click and is shared between the canvas and
 * the 3D scene behind it. The fixture builds overlapping, hidden, locked and labelled buttons
 * whose listeners append their names to one list, so a test drives a gesture and compares that
 * list. Input enters straight through the UI module, through the input module's queue and a frame
 * step, or as JSON commands to the automation driver. The UI module holds a press until its
 * release, so gestures in one scene must finish in turn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/automation/driver.h"
#include "engine/input/input_module.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_module.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A canvas at the reference size (one canvas unit = one pixel):
//   A at x 200..400, B overlapping A's right edge (x 350..550) and drawn after it,
//   Hidden/C (inactive parent), Locked (not interactable) over Under,
//   Labelled with a label that takes presses itself, a plain text over A's left edge.
class PointerScene : public ::testing::Test {
protected:
    // Siblings created later draw on top, so B must follow A and Locked must follow Under for the
    // overlap tests to hold.
    void SetUp() override {
        Canvas& canvas = CreateCanvas(engine.world(), "Canvas");
        root = canvas.gameObject();
        a = &button("A", {300, 960});
        b = &button("B", {450, 960});
        GameObject& hidden = CreatePanel(*root, "Hidden");
        c = &CreateButton(hidden, "C", "C", Placement::At({0, 0}, {800, 500}, {200, 200}));
        hidden.SetActive(false);
        under = &button("Under", {800, 1500});
        locked = &button("Locked", {800, 1500});
        locked->interactable = false;
        labelled = &button("Labelled", {300, 300});
        labelled->gameObject()->FindChild("Text")->GetComponent<Text>()->raycastTarget = true;
        CreateText(*root, "Caption", "caption", 40, Placement::At({0, 0}, {210, 960}, {100, 100}));
        for (Button* each : {a, b, c, under, locked, labelled}) {
            // The name is copied into the listener, because the loop variable is gone by the time
            // a click runs it.
            const std::string name = each->objectName();
            each->onClick.AddListener([this, name] { clicks.push_back(name); });
        }
    }

    // A centre of {300, 960} with the fixed 200 by 200 size covers x 200..400 and y 860..1060.
    Button& button(const std::string& name, glm::vec2 centre) {
        return CreateButton(*root, name, name, Placement::At({0, 0}, centre, {200, 200}));
    }
    UiModule& ui() { return *engine.module<UiModule>(); }
    // Falls back to the plain object when the hit has no selectable, as with a blocking panel; an
    // empty string means no hit.
    std::string hitName(glm::vec2 p) {
        const UiHit hit = ui().HitTest(p);
        return hit.selectable ? hit.selectable->objectName() : (hit.object ? hit.object->name() : "");
    }
    Json ask(const Json& request) { return engine.module<AutomationDriver>()->Handle(request); }

    Engine engine;
    GameObject* root = nullptr;
    Button *a = nullptr, *b = nullptr, *c = nullptr, *under = nullptr, *locked = nullptr, *labelled = nullptr;
    std::vector<std::string> clicks;
};

// x 375 lies in both A (200..400) and B (350..550), and the later B wins. x 205 lies in A and in
// the caption (160..260), which lets the press through. A locked button still takes the press and
// does not pass it to Under.
TEST_F(PointerScene, TopmostActiveWidgetTakesThePress) {
    struct Case {
        const char* where;
        glm::vec2 point;
        const char* taker;  // "" nothing; otherwise the widget that takes the press
    } cases[] = {
        {"A alone", {250, 960}, "A"},
        {"where B covers A", {375, 960}, "B"},
        {"a button inside an inactive parent", {800, 500}, ""},
        {"a locked button over another", {800, 1500}, "Locked"},
        {"a label that takes presses", {300, 300}, "Labelled"},
        {"a text that does not, over A", {205, 960}, "A"},
        {"empty canvas", {900, 100}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(hitName(c.point), c.taker) << c.where;
}

// Only the two ends of the gesture count; where the pointer wanders between them does not matter.
TEST_F(PointerScene, ClickNeedsPressAndReleaseOverTheSameButton) {
    struct Step {
        UiPointer kind;
        glm::vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> clicks;
    } cases[] = {
        {"press and release on A", {{UiPointer::Down, {250, 960}}, {UiPointer::Up, {255, 965}}}, {"A"}},
        {"released off the button", {{UiPointer::Down, {250, 960}}, {UiPointer::Up, {250, 1300}}}, {}},
        {"pressed on A, released on B", {{UiPointer::Down, {250, 960}}, {UiPointer::Up, {500, 960}}}, {}},
        {"pressed off, released on A", {{UiPointer::Down, {250, 1300}}, {UiPointer::Up, {250, 960}}}, {}},
        {"wandered off and back",
         {{UiPointer::Down, {250, 960}}, {UiPointer::Move, {250, 1400}}, {UiPointer::Move, {252, 962}}, {UiPointer::Up, {252, 962}}},
         {"A"}},
        {"a locked button refuses", {{UiPointer::Down, {800, 1500}}, {UiPointer::Up, {800, 1500}}}, {}},
        {"through the label", {{UiPointer::Down, {300, 300}}, {UiPointer::Up, {300, 300}}}, {"Labelled"}},
    };
    for (const auto& c : cases) {
        clicks.clear();
        for (const Step& s : c.steps) ui().HandlePointer(s.kind, s.at);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        // The release must free the pointer even when no click results, or the next case would
        // start with a press still held.
        EXPECT_FALSE(ui().pointerCaptured()) << c.name;
    }
}

TEST_F(PointerScene, UiTakesOnlyPressesThatLandOnIt) {
    // Over no widget: the press is left to the 3D scene, and so is the rest of it.
    EXPECT_FALSE(ui().HandlePointer(UiPointer::Down, 900, 100));
    // This point is over A, yet the move is refused: the press decides who owns the gesture, not
    // what lies under it later.
    EXPECT_FALSE(ui().HandlePointer(UiPointer::Move, 250, 960));
    EXPECT_FALSE(ui().HandlePointer(UiPointer::Up, 250, 960));
    // A press on a widget keeps its moves and release, wherever they go.
    EXPECT_TRUE(ui().HandlePointer(UiPointer::Down, 250, 960));
    EXPECT_TRUE(ui().HandlePointer(UiPointer::Move, 900, 100));
    EXPECT_TRUE(ui().HandlePointer(UiPointer::Up, 900, 100));
    // A locked button still covers the 3D scene.
    EXPECT_TRUE(ui().HandlePointer(UiPointer::Down, 800, 1500));
    EXPECT_TRUE(ui().HandlePointer(UiPointer::Up, 800, 1500));
    EXPECT_TRUE(clicks.empty());
}

// Queued events take effect when a frame runs, so each is followed by a step before its result is
// checked.
TEST_F(PointerScene, WindowPressesReachWidgetsBeforeTheScene) {
    InputModule& input = *engine.module<InputModule>();
    input.QueuePointer(PointerKind::Down, 250, 960);
    engine.StepFrames(1);
    EXPECT_TRUE(input.pressTakenByUi());
    input.QueuePointer(PointerKind::Up, 250, 960);
    engine.StepFrames(1);
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
    input.QueuePointer(PointerKind::Down, 900, 100);
    engine.StepFrames(1);
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.pressTakenByUi());
}

// Conditions are checked again at release: A was interactable when pressed but not when let go. B,
// pressed at x 500 beyond A's edge at 400, loses its pressed state as soon as its object is
// switched off, before the release arrives.
TEST_F(PointerScene, ButtonThatChangesMidPressDoesNotClick) {
    ui().HandlePointer(UiPointer::Down, 250, 960);
    EXPECT_TRUE(a->isPressed());
    a->interactable = false;
    ui().HandlePointer(UiPointer::Up, 250, 960);
    ui().HandlePointer(UiPointer::Down, 500, 960);
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(b->isPressed());
    ui().HandlePointer(UiPointer::Up, 500, 960);
    EXPECT_TRUE(clicks.empty());
}

// Sorting order ranks whole canvases ahead of creation order: the backdrop is created last but, at
// -5, lies below the scene's canvas.
TEST_F(PointerScene, CanvasesStackBySortingOrder) {
    Canvas& overlay = CreateCanvas(engine.world(), "Overlay", 5);
    CreatePanel(*overlay.gameObject(), "Blocker", palette::kDim);
    Canvas& backdrop = CreateCanvas(engine.world(), "Backdrop", -5);
    CreateButton(*backdrop.gameObject(), "Back", "Back", Placement::At({0, 0}, {900, 100}, {200, 200}));
    // The full-screen image of the overlay takes every press, so nothing under it clicks.
    EXPECT_EQ(hitName({250, 960}), "Blocker");
    ui().HandlePointer(UiPointer::Down, 250, 960);
    ui().HandlePointer(UiPointer::Up, 250, 960);
    EXPECT_TRUE(clicks.empty());
    overlay.gameObject()->SetActive(false);
    EXPECT_EQ(hitName({250, 960}), "A");
    // The backdrop canvas draws below the first one but is reachable where that one is empty.
    EXPECT_EQ(hitName({900, 100}), "Back");
}

// The command succeeds only where a real press would. Under is active and interactable itself, but
// is refused because Locked lies over it.
TEST_F(PointerScene, ClickCommandGoesThroughThePointer) {
    Json answer = ask({{"cmd", "click"}, {"path", "Canvas/A"}});
    EXPECT_TRUE(answer["ok"]) << answer.dump();
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});

    struct Refusal {
        const char* path;
        const char* says;
    } refusals[] = {
        {"Canvas/Hidden/C", "is hidden"},
        {"Canvas/Locked", "is not interactable"},
        {"Canvas/Under", "is covered by 'Canvas/Locked'"},
        {"Canvas/Nothing", "no object at path"},
        {"Canvas/Caption", "is not a button"},
    };
    for (const auto& r : refusals) {
        answer = ask({{"cmd", "click"}, {"path", r.path}});
        EXPECT_FALSE(answer["ok"]) << r.path;
        EXPECT_NE(answer.value("error", std::string()).find(r.says), std::string::npos) << answer.dump();
    }
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

// Changes the scene from inside every frame, as a tween or a game script does.
class PointerSceneScript : public Component {
    TT_COMPONENT(PointerSceneScript)
public:
    // Update tests this first, because calling an empty std::function throws.
    std::function<void()> eachFrame;
    void Update() override {
        if (eachFrame) eachFrame();
    }
};

// Frames run between the command's press and its release, and the script uses them to move, hide
// or cover the button. The command must therefore locate the button again for the release.
TEST_F(PointerScene, ClickCommandReleasesOnTheButtonItPressed) {
    // A clear card (it takes no presses) with its button off centre: while the card scales, the
    // button moves more than its own half-size each frame.
    GameObject& card = CreatePanel(*root, "Card", palette::kClear, Placement::Centre({0, 0}, {800, 1000}));
    // At {300, -400} from the card's centre, a scale step of 0.15 shifts the button by 45 and 60
    // units, against a full half-size of 50.
    Button& ok = CreateButton(card, "Ok", "Ok", Placement::Centre({300, -400}, {100, 100}));
    ok.onClick.AddListener([this] { clicks.push_back("Ok"); });
    GameObject& cover = CreatePanel(*root, "Cover", palette::kDim);
    cover.SetActive(false);
    auto* script = engine.world().CreateObject("Script")->AddComponent<PointerSceneScript>();
    float scale = 1.0f;
    // Keeps scale in step with the transform so the growing case continues from the last value:
    // 0.4, 0.55, 0.7, 0.85, then held at 1.0.
    auto setScale = [&](float s) {
        scale = s;
        card.transform().setLocalScale({s, s, 1.0f});
    };

    struct Case {
        const char* name;
        float startScale;
        std::function<void()> eachFrame;
        const char* error;  // "" when the click goes in
    } cases[] = {
        {"a card at rest", 1.0f, nullptr, ""},
        {"a card scaling in", 0.4f, [&] { setScale(std::min(1.0f, scale + 0.15f)); }, ""},
        {"hidden while held", 1.0f, [&] { ok.gameObject()->SetActive(false); }, "'Canvas/Card/Ok' let go of the press"},
        {"covered while held", 1.0f, [&] { cover.SetActive(true); },
         "the release missed: 'Canvas/Card/Ok' is covered by 'Canvas/Cover'"},
    };
    for (const auto& c : cases) {
        clicks.clear();
        setScale(c.startScale);
        engine.StepFrames(1);
        script->eachFrame = c.eachFrame;
        const Json answer = ask({{"cmd", "click"}, {"path", "Canvas/Card/Ok"}});
        // Left in place, the callback would run again in the next case's settling frame, for
        // example hiding the button just switched back on.
        script->eachFrame = nullptr;
        if (*c.error) {
            EXPECT_FALSE(answer["ok"]) << c.name;
            EXPECT_NE(answer.value("error", std::string()).find(c.error), std::string::npos) << c.name << ": " << answer.dump();
            EXPECT_TRUE(clicks.empty()) << c.name;
        } else {
            EXPECT_TRUE(answer["ok"]) << c.name << ": " << answer.dump();
            EXPECT_EQ(clicks, std::vector<std::string>{"Ok"}) << c.name;
        }
        EXPECT_FALSE(ui().pointerCaptured()) << c.name << ": the release was not sent";
        ok.gameObject()->SetActive(true);
        cover.SetActive(false);
    }
}

// Active buttons are listed even when they cannot be clicked, such as Locked and the Under it
// covers. C is absent because its parent is inactive.
TEST_F(PointerScene, UiCommandListsActiveButtons) {
    const Json answer = ask({{"cmd", "ui"}});
    ASSERT_TRUE(answer["ok"]) << answer.dump();
    std::vector<std::string> paths;
    for (const Json& button : answer["buttons"]) {
        paths.push_back(button["path"]);
        if (button["path"] == "Canvas/Locked") {
            EXPECT_FALSE(button["interactable"]);
            EXPECT_FALSE(button["clickable"]);
        }
        if (button["path"] == "Canvas/A") {
            EXPECT_EQ(button["text"], "A");
            // Position then size: the centre {300, 960} less half of 200 gives 200 and 860.
            EXPECT_EQ(button["rect"], Json::array({200.0, 860.0, 200.0, 200.0}));
            EXPECT_TRUE(button["clickable"]);
        }
        if (button["path"] == "Canvas/Under") {
            EXPECT_FALSE(button["clickable"]);
        }
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"Canvas/A", "Canvas/B", "Canvas/Under", "Canvas/Locked", "Canvas/Labelled"}));
}

}  // namespace
