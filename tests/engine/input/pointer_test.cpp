/*
 * Checks how pointer and key input turns into mouse calls on components, into the polled Input
 * state and into answers to driver commands. The fixture puts a tagged camera and a box with a
 * listening component into a fresh engine; most tests queue an event, step one frame and compare
 * the collected strings with the exact list expected, so a missing, extra or misplaced call fails.
 * The driver tests send JSON instead and read both the answer and that same list.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/automation/driver.h"
#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/input/input_module.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"

using namespace engine;

namespace {

// Writes its label and the kind of call into a list shared by the listeners of one test, so the
// list also shows the order between objects. The list pointer has no null check in the handlers:
// listen() must set it before a press can reach the component.
class MouseLog : public Component {
    TT_COMPONENT(MouseLog)
public:
    std::vector<std::string>* calls = nullptr;
    std::string label;
    void OnMouseDown() override { calls->push_back(label + " down"); }
    void OnMouseDrag() override { calls->push_back(label + " drag"); }
    void OnMouseUp() override { calls->push_back(label + " up"); }
};

// A camera at the origin looking along +z; a 1 m box 5 m ahead fills the screen's middle.
class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* cam = engine.world().CreateObject("cam");
        cam->setTag(Camera::kMainCameraTag);
        cam->AddComponent<Camera>();
        target = engine.world().CreateObject("target");
        target->transform().setPosition({0, 0, 5});
        target->AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
        log = listen(target, "target");
    }
    // May be called more than once for the same object, which gives it several listeners. The
    // component is returned so that a test can switch off just that one.
    MouseLog* listen(GameObject* o, const std::string& label) {
        auto* l = o->AddComponent<MouseLog>();
        l->calls = &calls;
        l->label = label;
        return l;
    }
    InputModule& input() { return *InputModule::of(engine); }
    // The event is queued before the step so that this one frame handles it. One call is therefore
    // one frame, which is what lets the tests count drags.
    void frame(PointerKind kind, float x, float y) {
        input().QueuePointer(kind, x, y);
        engine.StepFrames(1);
    }

    Engine engine;
    GameObject* target = nullptr;
    MouseLog* log = nullptr;
    std::vector<std::string> calls;
    static constexpr float kMiddleX = 540, kMiddleY = 960;
};

TEST_F(PointerTest, PressOverAColliderGivesDownDragEveryFrameAndUpWhereverReleased) {
    frame(PointerKind::Down, kMiddleX, kMiddleY);
    EXPECT_EQ(calls, (std::vector<std::string>{"target down"}));
    EXPECT_EQ(input().pressedObject(), target);
    // A held press drags even when no event arrives: these two frames give two drags and the move
    // below a third. The frames of the press and of the release add none, so the list ends at 1 +
    // 3 + 1 = 5 calls.
    engine.StepFrames(2);
    frame(PointerKind::Move, 10, 10);  // far off the box: still its drag
    frame(PointerKind::Up, 10, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"target down", "target drag", "target drag", "target drag", "target up"}));
    engine.StepFrames(2);
    EXPECT_EQ(calls.size(), 5u) << "nothing after the release";
}

TEST_F(PointerTest, PressOverNothingTellsNoOne) {
    // The press decides who hears the rest. It lands beside the box, so the release over the
    // middle of the box must stay silent too.
    frame(PointerKind::Down, 20, 20);
    frame(PointerKind::Up, kMiddleX, kMiddleY);
    EXPECT_TRUE(calls.empty());
}

TEST_F(PointerTest, NearestColliderTakesThePressAndDisabledListenersHearNothing) {
    GameObject* front = engine.world().CreateObject("front");
    front->transform().setPosition({0, 0, 3});
    // The sphere's near side is at 3 - 0.3 = 2.7 m and the box's at 4.5 m, both on the ray through
    // the middle, so the box behind must get nothing.
    front->AddComponent<SphereCollider>(0.3f);
    listen(front, "front")->setEnabled(false);
    listen(front, "front2");
    frame(PointerKind::Down, kMiddleX, kMiddleY);
    frame(PointerKind::Up, kMiddleX, kMiddleY);
    EXPECT_EQ(calls, (std::vector<std::string>{"front2 down", "front2 up"}));
}

TEST_F(PointerTest, ChildColliderPressReachesTheBodysObjectToo) {
    target->SetActive(false);
    GameObject* ballObject = engine.world().CreateObject("ball");
    ballObject->transform().setPosition({0, 0, 4});
    // Without gravity the ball stays in the middle of the screen while the frame runs.
    ballObject->AddComponent<Rigidbody>()->setUseGravity(false);
    listen(ballObject, "ball");
    GameObject* zone = engine.world().CreateObject("Shoot", ballObject);
    auto* trigger = zone->AddComponent<SphereCollider>(0.5f);
    // A trigger collider takes presses as a solid one does. The collider's own object hears the
    // press first, then the object that holds the rigidbody.
    trigger->setIsTrigger(true);
    listen(zone, "zone");
    frame(PointerKind::Down, kMiddleX, kMiddleY);
    EXPECT_EQ(calls, (std::vector<std::string>{"zone down", "ball down"}));
}

TEST_F(PointerTest, ButtonStateLastsOneFrameForEdges) {
    struct Frame {
        std::optional<PointerKind> event;
        bool down, held, up;
    };
    // Each row is one frame: the event to queue, if there is one, then the expected down, held and
    // up. Down and up are true only in the frame of their event, while held spans from the press
    // to the frame before the release.
    const std::vector<Frame> frames = {{PointerKind::Down, true, true, false},
                                       {std::nullopt, false, true, false},
                                       {PointerKind::Move, false, true, false},
                                       {PointerKind::Up, false, false, true},
                                       {std::nullopt, false, false, false}};
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].event) input().QueuePointer(*frames[i].event, 100.0f + i, 200);
        engine.StepFrames(1);
        EXPECT_EQ(Input::GetMouseButtonDown(0), frames[i].down) << "frame " << i;
        EXPECT_EQ(Input::GetMouseButton(0), frames[i].held) << "frame " << i;
        EXPECT_EQ(Input::GetMouseButtonUp(0), frames[i].up) << "frame " << i;
        EXPECT_FALSE(Input::GetMouseButton(1));
    }
    // The x values queued are 100 + i, so the release in frame 3 leaves 103. Frame 4 has no event
    // and keeps that position.
    EXPECT_EQ(Input::mousePosition(), glm::vec3(103, 200, 0));
}

TEST_F(PointerTest, KeysAreHeldUntilReleased) {
    // A key set between frames is seen by the next frame, where down and held are both true; one
    // frame later only held remains.
    input().SetKey(Key::Space, true);
    engine.StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    engine.StepFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    input().SetKey(Key::Space, false);
    engine.StepFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(PointerTest, APressTheUiTakesNeverReachesTheScene) {
    std::vector<PointerKind> ui;
    // The hook is asked about each event, but its answer to the press settles the whole gesture:
    // the move and the release at y 960 get false here and still stay with the UI. It refers to
    // the local list, so it must not be called once this test body has returned.
    input().uiHitTest = [&ui](const PointerEvent& e) {
        ui.push_back(e.kind);
        return e.y > 1500;  // a button bar at the top
    };
    frame(PointerKind::Down, kMiddleX, 1600);
    EXPECT_TRUE(input().pressTakenByUi());
    frame(PointerKind::Move, kMiddleX, kMiddleY);  // over the box now, still the button's press
    frame(PointerKind::Up, kMiddleX, kMiddleY);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(ui, (std::vector<PointerKind>{PointerKind::Down, PointerKind::Move, PointerKind::Up}));
    // A press the UI declines goes on to the scene.
    frame(PointerKind::Down, kMiddleX, kMiddleY);
    EXPECT_EQ(calls, (std::vector<std::string>{"target down"}));
}

TEST_F(PointerTest, DriverPointerAndRaycastCommands) {
    auto* driver = engine.module<AutomationDriver>();
    const Json hit = driver->Handle({{"cmd", "raycast"}, {"x", kMiddleX}, {"y", kMiddleY}});
    ASSERT_TRUE(hit["ok"].get<bool>()) << hit.dump();
    EXPECT_TRUE(hit["hit"].get<bool>());
    EXPECT_EQ(hit["object"]["name"], "target");
    // The box's near face is at 5 - 0.5 = 4.5 m, and 4.5 - 0.3 = 4.2.
    EXPECT_NEAR(hit["distance"].get<float>(), 4.2f, 1e-3f);  // from the near plane at 0.3
    EXPECT_FALSE(driver->Handle({{"cmd", "raycast"}, {"x", 5}, {"y", 5}})["hit"].get<bool>());

    // No frame is stepped by the test here, so the command itself has to bring the press to the
    // listener before it answers.
    const Json down = driver->Handle({{"cmd", "pointer"}, {"action", "down"}, {"x", kMiddleX}, {"y", kMiddleY}});
    ASSERT_TRUE(down["ok"].get<bool>()) << down.dump();
    EXPECT_TRUE(down["held"].get<bool>());
    EXPECT_EQ(down["object"]["name"], "target");
    driver->Handle({{"cmd", "pointer"}, {"action", "up"}, {"x", kMiddleX}, {"y", kMiddleY}});
    EXPECT_EQ(calls, (std::vector<std::string>{"target down", "target up"}));

    // In turn: an unknown action, a text where a number belongs, a missing x and a missing y. Each
    // must come back as an answer with ok false and an error text, not as an exception.
    for (const Json& bad : {Json{{"cmd", "pointer"}, {"action", "press"}, {"x", 1}, {"y", 1}},
                            Json{{"cmd", "pointer"}, {"action", "down"}, {"x", "left"}, {"y", 1}},
                            Json{{"cmd", "pointer"}, {"action", "down"}, {"y", 1}},
                            Json{{"cmd", "raycast"}, {"x", 1}}}) {
        const Json answer = driver->Handle(bad);
        EXPECT_FALSE(answer["ok"].get<bool>()) << bad.dump();
        EXPECT_FALSE(answer["error"].get<std::string>().empty());
    }
}

// Stands outside the fixture because SetUp there would add a camera. The error has to name the
// camera, so that a script can tell this from a ray that met nothing.
TEST(PointerWithoutCamera, RaycastCommandSaysSo) {
    Engine engine;
    const Json answer = engine.module<AutomationDriver>()->Handle({{"cmd", "raycast"}, {"x", 1}, {"y", 1}});
    EXPECT_FALSE(answer["ok"].get<bool>());
    EXPECT_NE(answer["error"].get<std::string>().find("camera"), std::string::npos);
}

}  // namespace
