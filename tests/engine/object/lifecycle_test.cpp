/*
 * Pins down when components get their calls: waking, enabling, starting, the update passes,
 * disabling and destruction, also when objects are made, shown, hidden, copied or destroyed in the
 * middle of a frame. Small helper components either write "label:Hook" into a list reached through
 * one global pointer or do something disruptive from inside a hook. A test builds objects, clears
 * the list, runs frames and compares what came in with the exact order it expects. Further tests
 * cover finding objects, transforms and the order in which waiting components start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"

using namespace engine;

namespace {

// The list that receives the calls of the running test. The fixture sets it and clears it again; a
// test with its own engine may redirect it for a while but has to point it back before its own
// list goes out of scope.
std::vector<std::string>* g_calls = nullptr;

class Probe : public Component {
    TT_COMPONENT(Probe)
public:
    std::string label = "p";
    int updates = 0;
    Ref<GameObject> buddy;
    // Instantiate carries these fields over to a copy. A field that should survive copying has to
    // be listed here; a reference listed here is also redirected when it points inside the copied
    // tree.
    static void reflect(Reflector<Probe>& r) {
        r.field("label", &Probe::label).field("updates", &Probe::updates).field("buddy", &Probe::buddy);
    }
    // Does nothing while no list is set, which covers hooks that run after TearDown.
    void note(const char* what) {
        if (g_calls) g_calls->push_back(label + ":" + what);
    }
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override {
        ++updates;
        note("Update");
    }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
};

class Spawner : public Component {
    TT_COMPONENT(Spawner)
public:
    // Awake and OnEnable run inside AddComponent, before the label is assigned, so they are
    // recorded as "p" and only later calls as "late". The flag keeps the following updates from
    // adding more.
    void Update() override {
        if (!done) gameObject()->AddComponent<Probe>()->label = "late";
        done = true;
    }
    bool done = false;
};

// Looks for its children's components when it wakes.
class WakeCheck : public Component {
    TT_COMPONENT(WakeCheck)
public:
    bool sawChild = false;
    void Awake() override {
        const auto& kids = gameObject()->children();
        sawChild = !kids.empty() && kids[0]->GetComponent<Probe>() != nullptr;
    }
};

// Runs a script step from inside the frame: in Start or in Update.
class Stage : public Component {
    TT_COMPONENT(Stage)
public:
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    void Start() override {
        if (onStart) onStart();
    }
    // Runs the script once. The member is emptied before the call, so a script may set a new
    // onUpdate for the next frame without it being wiped afterwards; the explicit null is needed
    // because a moved-from std::function may still hold something.
    void Update() override {
        if (auto run = std::move(onUpdate)) {
            onUpdate = nullptr;
            run();
        }
    }
};

// Copies its source as it wakes: a copy made while another copy wakes.
class CopiesOnWake : public Component {
    TT_COMPONENT(CopiesOnWake)
public:
    Ref<GameObject> source;
    Ref<GameObject> made;
    // Only source is listed: a copy must know what to copy when it wakes, while made is filled by
    // that copy's own Awake.
    static void reflect(Reflector<CopiesOnWake>& r) { r.field("source", &CopiesOnWake::source); }
    void Awake() override {
        if (source) made = Instantiate(*source);
    }
};

// Takes another object with it at once when it goes.
class TakesAlong : public Component {
    TT_COMPONENT(TakesAlong)
public:
    Ref<GameObject> other;
    // Runs while the end of the frame is already working through its queue, so this destruction
    // happens inside another one.
    void OnDestroy() override {
        if (other) gameObject()->world().DestroyImmediate(other.get());
    }
};

// Destroys its victim at once from the update hook it is told to.
class KillsInPass : public Component {
    TT_COMPONENT(KillsInPass)
public:
    std::string hook;
    Ref<GameObject> victim;
    // An empty hook matches no pass, so the component is harmless until a test arms it. Once the
    // victim is gone its Ref tests false, and later passes do nothing.
    void kill(const char* now) {
        if (hook == now && victim) gameObject()->world().DestroyImmediate(victim.get());
    }
    void FixedUpdate() override { kill("FixedUpdate"); }
    void Update() override { kill("Update"); }
    void LateUpdate() override { kill("LateUpdate"); }
};

// Keeps the entries that end in ":Start", in their order. The suffix has 6 characters, and the
// size check comes first because compare throws when its start lies beyond the end of the string:
// "p:Start" has 7 and is compared from position 1.
std::vector<std::string> startsIn(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.size() > 6 && c.compare(c.size() - 6, 6, ":Start") == 0) out.push_back(c);
    return out;
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    // Members are destroyed in reverse order, so the list goes before the engine. Clearing the
    // pointer here keeps a hook that runs during the engine's teardown from writing into a dead
    // list.
    void TearDown() override { g_calls = nullptr; }
    Engine engine;
    std::vector<std::string> calls;
    World& world() { return engine.world(); }
};

TEST_F(LifecycleTest, CallsArriveInEngineOrder) {
    GameObject* o = world().CreateObject("o");
    o->AddComponent<Probe>();
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    calls.clear();
    engine.Frame(0.02);  // exactly one fixed step
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Start", "p:FixedUpdate", "p:Update", "p:LateUpdate"}));
    calls.clear();
    Destroy(o);
    EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
    // A frame of zero length has no fixed step but still updates. The object gets its last Update
    // and LateUpdate, and only then is it disabled and destroyed.
    engine.Frame(0.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Update", "p:LateUpdate", "p:OnDisable", "p:OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentMadeDuringFrameStartsNextFrame) {
    world().CreateObject("s")->AddComponent<Spawner>();
    engine.Frame(0.0);
    // The new component gets neither Start nor Update nor LateUpdate in this frame, although it
    // was made during the update pass.
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Awake", "p:OnEnable"})) << "no Start in the frame it was made";
    calls.clear();
    engine.Frame(0.0);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "late:Start");
}

TEST_F(LifecycleTest, ActivationPropagatesToChildrenOnce) {
    GameObject* parent = world().CreateObject("parent");
    GameObject* child = world().CreateObject("child", parent);
    child->AddComponent<Probe>()->label = "c";
    calls.clear();
    parent->SetActive(false);
    parent->SetActive(false);  // same value: nothing
    // Hiding the parent changes only what the child inherits; its own flag stays true, which is
    // why showing the parent brings it back without touching the child.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNoStartOrUpdateUntilActive) {
    GameObject* o = world().CreateObject("o");
    o->SetActive(false);
    auto* p = o->AddComponent<Probe>();
    // Awake does not wait for the object to be active, but OnEnable, Start and the updates do.
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Awake"}));
    engine.StepFrames(3);
    EXPECT_EQ(p->updates, 0);
    o->SetActive(true);
    engine.Frame(0.0);
    EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, RefTestsFalseOnlyAfterTheFrameEnds) {
    GameObject* o = world().CreateObject("o");
    Ref<Probe> probe = o->AddComponent<Probe>();
    Ref<GameObject> obj = o;
    Destroy(o);
    EXPECT_TRUE(probe) << "still usable until the end of the frame";
    engine.Frame(0.0);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(obj);
    EXPECT_EQ(world().Find("o"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
    GameObject* o = world().CreateObject("o");
    Ref<GameObject> obj = o;
    Destroy(o, 1.0f);
    // With the scale at 0, five seconds of stepping add no game time to the delay. After that 0.9
    // s is still short of the 1.0 s asked for, and 0.9 + 0.2 = 1.1 s is past it.
    engine.clock().setTimeScale(0.0f);
    engine.StepSeconds(5.0);
    EXPECT_TRUE(obj) << "game time stood still";
    engine.clock().setTimeScale(1.0f);
    engine.StepSeconds(0.9);
    EXPECT_TRUE(obj);
    engine.StepSeconds(0.2);
    EXPECT_FALSE(obj);
}

TEST_F(LifecycleTest, DestroyingParentTakesChildrenAndComponentAloneTakesOnlyItself) {
    GameObject* parent = world().CreateObject("parent");
    GameObject* child = world().CreateObject("child", parent);
    Ref<GameObject> childRef = child;
    auto* keep = parent->AddComponent<Probe>();
    keep->label = "keep";
    Ref<Probe> drop = parent->AddComponent<Probe>();
    // Both components have the same type and sit on the same object, so this also shows that the
    // right one goes: the lookup below still finds the first.
    Destroy(drop.get());
    engine.Frame(0.0);
    EXPECT_FALSE(drop);
    EXPECT_EQ(parent->GetComponent<Probe>(), keep);
    Destroy(parent);
    engine.Frame(0.0);
    EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, InstantiateClonesTreeFieldsAndInnerReferences) {
    GameObject* tmpl = world().CreateObject("ball");
    GameObject* effect = world().CreateObject("effect", tmpl);
    auto* p = tmpl->AddComponent<Probe>();
    p->label = "tmpl";
    p->updates = 7;
    p->buddy = effect;
    GameObject* outside = world().CreateObject("outside");
    // One reference points into the copied tree and this one out of it, because the two are
    // treated differently: the first must lead to the copy's own child, the second to the very
    // same object as before.
    effect->AddComponent<Probe>()->buddy = outside;
    calls.clear();

    GameObject* copy = Instantiate(*tmpl, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, tmpl);
    auto* cp = copy->GetComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->label, "tmpl");
    EXPECT_EQ(cp->updates, 7);
    EXPECT_EQ(cp->buddy.get(), copy->child(0)) << "a reference inside the tree points to the copy";
    EXPECT_EQ(copy->child(0)->GetComponent<Probe>()->buddy.get(), outside) << "outside references stay";
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
    // The label is already "tmpl" when the copy wakes. Had the fields been filled after Awake, the
    // entry would read "p:Awake".
    EXPECT_EQ(calls.front(), "tmpl:Awake");
}

TEST_F(LifecycleTest, ClonedTreeIsCompleteBeforeAnyComponentWakes) {
    GameObject* tmpl = world().CreateObject("dialog");
    // The template wakes here, before it has a child, so its own flag stays false. Only a copy
    // whose child and child's component are in place before waking can set it.
    tmpl->AddComponent<WakeCheck>();
    world().CreateObject("star", tmpl)->AddComponent<Probe>();
    GameObject* copy = Instantiate(*tmpl);
    EXPECT_TRUE(copy->GetComponent<WakeCheck>()->sawChild);
}

TEST_F(LifecycleTest, CopyMadeWhileACopyWakesLeavesBothWhole) {
    auto makeTemplate = [&](const char* label) {
        GameObject* root = world().CreateObject(label);
        GameObject* child = world().CreateObject("child", root);
        auto* p = root->AddComponent<Probe>();
        p->label = label;
        p->buddy = child;
        child->AddComponent<Probe>()->label = std::string(label) + ".child";
        return root;
    };
    GameObject* inner = makeTemplate("inner");
    GameObject* outer = world().CreateObject("outer");
    // The source is set after AddComponent has already run Awake, so the original copies nothing;
    // only the copy made below finds a source when it wakes.
    outer->AddComponent<CopiesOnWake>()->source = inner;
    GameObject* outerChild = world().CreateObject("child", outer);
    auto* p = outer->AddComponent<Probe>();
    p->label = "outer";
    p->buddy = outerChild;
    calls.clear();

    // CopiesOnWake was added before the Probe and wakes first, so a whole second Instantiate runs
    // while this one is half done. The two must not share their lists of copied objects and
    // waiting components, or references would cross over and components would wake twice or in the
    // wrong tree.
    GameObject* copy = Instantiate(*outer);
    GameObject* innerCopy = copy->GetComponent<CopiesOnWake>()->made.get();
    ASSERT_NE(innerCopy, nullptr);
    ASSERT_NE(innerCopy, inner);
    EXPECT_EQ(copy->GetComponent<Probe>()->buddy.get(), copy->child(0));
    EXPECT_EQ(innerCopy->GetComponent<Probe>()->buddy.get(), innerCopy->child(0));
    std::vector<std::string> awakes;
    for (const auto& c : calls)
        if (c.size() > 6 && c.compare(c.size() - 6, 6, ":Awake") == 0) awakes.push_back(c);
    // The inner copy is awake from root to child before the outer copy's next component has its
    // turn.
    EXPECT_EQ(awakes, (std::vector<std::string>{"inner:Awake", "inner.child:Awake", "outer:Awake"}));
    EXPECT_EQ(copy->childCount(), 1u);
    EXPECT_EQ(innerCopy->child(0)->GetComponents<Probe>().size(), 1u);
}

TEST_F(LifecycleTest, DestroyingAtOnceFromOnDestroyTakesEverythingQueued) {
    for (int round = 0; round < 2; ++round) {  // the second round reuses what the first left
        SCOPED_TRACE(round);
        GameObject* a = world().CreateObject("a");
        GameObject* b = world().CreateObject("b");
        GameObject* c = world().CreateObject("c");
        a->AddComponent<TakesAlong>()->other = b;
        b->AddComponent<Probe>()->label = "b";
        c->AddComponent<Probe>()->label = "c";
        Ref<GameObject> refs[] = {a, b, c};
        engine.Frame(0.0);
        calls.clear();
        // Only a and c are queued. While a is destroyed it takes b with it at once, and c must
        // still follow although the work was interrupted in between. TakesAlong writes nothing, so
        // a leaves no entry in the list.
        Destroy(a);
        Destroy(c);
        engine.Frame(0.0);
        for (const auto& r : refs) EXPECT_FALSE(r);
        EXPECT_EQ(calls, (std::vector<std::string>{"b:Update", "c:Update", "b:LateUpdate", "c:LateUpdate", "b:OnDisable",
                                                   "b:OnDestroy", "c:OnDisable", "c:OnDestroy"}));
        EXPECT_EQ(world().componentCount(), 0u);
    }
}

TEST_F(LifecycleTest, FindingByNameTypeAndPath) {
    GameObject* root = world().CreateObject("Canvas");
    GameObject* panel = world().CreateObject("Panel", root);
    GameObject* button = world().CreateObject("Button", panel);
    button->AddComponent<Probe>();
    EXPECT_EQ(world().FindByPath("Canvas/Panel/Button"), button);
    EXPECT_EQ(world().Find("Button"), button);
    EXPECT_EQ(world().FindObjectOfType<Probe>(), button->GetComponent<Probe>());
    panel->SetActive(false);
    // The button's own flag is still true; it is hidden through its parent, and that is enough to
    // drop it from searches by name and type. Passing true to the type search includes inactive
    // objects.
    EXPECT_EQ(world().Find("Button"), nullptr) << "finding by name skips inactive objects";
    EXPECT_EQ(world().FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(world().FindObjectOfType<Probe>(true), nullptr);
    EXPECT_EQ(world().FindByPath("Canvas/Panel/Button"), button) << "a path reaches inactive objects";
    EXPECT_EQ(button->path(), "Canvas/Panel/Button");
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPosition) {
    GameObject* a = world().CreateObject("a");
    a->transform().setPosition({10, 0, 0});
    a->transform().setLocalEulerAngles({0, 90, 0});
    GameObject* b = world().CreateObject("b");
    b->transform().setPosition({10, 0, 1});
    // The local position has to change for the world position to stay. b is 1 m along world +z
    // from a, and since a's forward now points to +x and its right to -z, that becomes (-1, 0, 0)
    // in a's space.
    b->SetParent(a);
    const glm::vec3 p = b->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.z, 1, 1e-5);
    // Left-handed yaw: +90 about y turns forward (+z) to the right (+x).
    const glm::vec3 f = a->transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
}

TEST(TransformTest, EulerRoundTrips) {
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {45, 200, 5}, {300, 90.5f, 170}, {0, 359, 0}};
    for (const auto& e : cases) {
        const glm::vec3 back = Transform::quatToEuler(Transform::eulerToQuat(e));
        const glm::quat a = Transform::eulerToQuat(e), b = Transform::eulerToQuat(back);
        // The angles that come back may differ from those put in and still mean the same rotation,
        // so the quaternions are compared. Their dot product may be -1 as well as 1, because q and
        // -q are the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

// Whatever the parent, a child's world point is the one its parent's matrix gives, to the last
// bit: the physics mirrors poses through these every step, and a run must replay exactly.
TEST(TransformTest, PointsThroughAParentAreExactlyWhatItsMatrixGives) {
    struct Case {
        const char* name;
        glm::vec3 offset, euler, scale;
        bool underTurnedRoot;
    } cases[] = {
        {"a root that only offsets", {0.0f, 0.5f, 5.0f}, {0, 0, 0}, {1, 1, 1}, false},
        {"a turned root", {1.0f, 2.0f, 3.0f}, {0, 37, 0}, {1, 1, 1}, false},
        {"a scaled root", {-4.0f, 0.25f, 9.0f}, {0, 0, 0}, {2, 0.5f, 1}, false},
        {"an offset under a turned root", {0.3f, -1.0f, 2.0f}, {0, 0, 0}, {1, 1, 1}, true},
    };
    const glm::vec3 points[] = {{0.125f, 1.05f, 0.0f}, {-0.375f, 1.75f, 0.9f}, {123.456f, -7.89f, 1e-3f}};
    for (const Case& c : cases) {
        Engine engine;
        GameObject* root = engine.world().CreateObject("root");
        root->transform().setLocalEulerAngles({10, 20, 30});
        // The turned root exists in each case but is used as the parent only where the case asks
        // for it.
        GameObject* parent = engine.world().CreateObject("parent", c.underTurnedRoot ? root : nullptr);
        parent->transform().setLocalPosition(c.offset);
        parent->transform().setLocalEulerAngles(c.euler);
        parent->transform().setLocalScale(c.scale);
        GameObject* child = engine.world().CreateObject("child", parent);
        // Read once, which is enough because only the child moves below; neither the parent nor
        // the root changes again.
        const glm::mat4 m = parent->transform().localToWorld();
        for (const glm::vec3& p : points) {
            child->transform().setLocalPosition(p);
            // EXPECT_EQ, not EXPECT_NEAR: a shortcut for simple parents has to round exactly as
            // the matrix does. In the first case the point (0.125, 1.05, 0) goes to about (0.125,
            // 1.55, 5).
            EXPECT_EQ(child->transform().position(), glm::vec3(m * glm::vec4(p, 1.0f))) << c.name;
            child->transform().setPosition(p);
            // The other direction: a world position is set and the local one must equal the result
            // of the inverted matrix, again without tolerance.
            EXPECT_EQ(child->transform().localPosition(), glm::vec3(glm::inverse(m) * glm::vec4(p, 1.0f))) << c.name;
        }
    }
}

// Components waiting on hidden objects start once, when first active, in the order they were
// added (not the order they were shown in), whichever way they became startable.
TEST_F(LifecycleTest, WaitingComponentsStartOnceInTheOrderTheyWereAdded) {
    GameObject* panelA = world().CreateObject("panelA");
    GameObject* panelB = world().CreateObject("panelB");
    GameObject* stage = world().CreateObject("stage");
    panelA->SetActive(false);
    panelB->SetActive(false);
    panelA->AddComponent<Probe>()->label = "a1";
    panelB->AddComponent<Probe>()->label = "b";
    // Added after b but below panelA, so the expected order a1, b, a2 can come neither from
    // walking the objects nor from the order in which the panels are shown.
    world().CreateObject("inner", panelA)->AddComponent<Probe>()->label = "a2";
    auto* switchedOff = stage->AddComponent<Probe>();
    switchedOff->label = "off";
    // The other way to wait: the object is active but the component is off. It was on for a
    // moment, yet no frame ran in between, so it has not started.
    switchedOff->setEnabled(false);
    auto* script = stage->AddComponent<Stage>();
    engine.StepFrames(3);
    EXPECT_TRUE(startsIn(calls).empty()) << "nothing active waits";
    calls.clear();

    // Shown during a frame: they start in the next one, before its updates.
    script->onUpdate = [&] {
        // panelB is shown first on purpose. If showing decided the order, b would start ahead of
        // a1.
        panelB->SetActive(true);
        panelA->SetActive(true);
    };
    engine.Frame(0.0);
    EXPECT_TRUE(startsIn(calls).empty()) << "Start waits for the next frame";
    calls.clear();
    engine.Frame(0.0);
    EXPECT_EQ(startsIn(calls), (std::vector<std::string>{"a1:Start", "b:Start", "a2:Start"}));

    // Hidden and shown again: no second Start.
    panelA->SetActive(false);
    panelA->SetActive(true);
    calls.clear();
    engine.StepFrames(2);
    EXPECT_TRUE(startsIn(calls).empty());

    // Switched on between frames: it starts in the next frame.
    switchedOff->setEnabled(true);
    engine.Frame(0.0);
    EXPECT_EQ(startsIn(calls), (std::vector<std::string>{"off:Start"}));
}

// A Start that changes what waits: the pass goes on in the order the components were added, so
// what it makes startable further on starts in the same frame, what it makes startable further
// back in the next one, and what it hides or destroys further on never starts.
TEST_F(LifecycleTest, StartThatChangesWhatWaitsKeepsTheOrderAdded) {
    // The three flags set the scene before the first frame and onStart is what the script does
    // during it. The last two lists are the starts expected in that frame and in the two frames
    // after it together.
    struct Case {
        const char* name;
        bool waiterFirst;  // the waiting component was added before the script
        bool panelShown;
        bool waiterEnabled;
        std::function<void(GameObject& panel, Probe& waiter)> onStart;
        std::vector<std::string> firstFrame, secondFrame;
    };
    const std::vector<std::string> none;
    const std::vector<std::string> starts{"w:Start"};
    const Case cases[] = {
        {"shown further on", false, false, true, [](GameObject& p, Probe&) { p.SetActive(true); }, starts, none},
        {"shown further back", true, false, true, [](GameObject& p, Probe&) { p.SetActive(true); }, none, starts},
        {"switched on further on", false, true, false, [](GameObject&, Probe& w) { w.setEnabled(true); }, starts, none},
        {"switched on further back", true, true, false, [](GameObject&, Probe& w) { w.setEnabled(true); }, none, starts},
        {"hidden further on", false, true, true, [](GameObject& p, Probe&) { p.SetActive(false); }, none, none},
        {"shown and hidden again", false, false, true,
         [](GameObject& p, Probe&) {
             p.SetActive(true);
             p.SetActive(false);
         },
         none, none},
        {"destroyed further on", false, true, true, [](GameObject&, Probe& w) { Destroy(&w); }, none, none},
        {"destroyed at once further on", false, true, true,
         [](GameObject& p, Probe& w) { p.world().DestroyImmediate(&w); }, none, none},
        {"panel destroyed at once further on", false, true, true,
         [](GameObject& p, Probe&) { p.world().DestroyImmediate(&p); }, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine local;
        std::vector<std::string> seen;
        // Each case records into its own list. The pointer goes back to the fixture's list at the
        // end of the loop body, because seen is destroyed before the local engine and a late call
        // would otherwise write into it.
        g_calls = &seen;
        GameObject* panel = local.world().CreateObject("panel");
        GameObject* stage = local.world().CreateObject("stage");
        panel->SetActive(c.panelShown);
        Probe* waiter = nullptr;
        auto addWaiter = [&] {
            waiter = panel->AddComponent<Probe>();
            waiter->label = "w";
            waiter->setEnabled(c.waiterEnabled);
        };
        // These two lines set the order of adding: the waiter is either ahead of the script in the
        // start pass or behind it. Moving one of them would turn "further on" into "further back".
        if (c.waiterFirst) addWaiter();
        auto* script = stage->AddComponent<Stage>();
        if (!c.waiterFirst) addWaiter();
        // Panel and waiter are captured by reference and used during the first frame. Some cases
        // destroy them there, so neither pointer may be used after that frame.
        script->onStart = [&] { c.onStart(*panel, *waiter); };
        seen.clear();
        local.Frame(0.0);
        EXPECT_EQ(startsIn(seen), c.firstFrame) << "first frame";
        seen.clear();
        // Two frames, not one: a second Start by mistake would show up as another entry.
        local.StepFrames(2);
        EXPECT_EQ(startsIn(seen), c.secondFrame) << "later frames";
        g_calls = &calls;
    }
}

// Whatever waits long on a hidden object, others come and go around it; it starts once shown.
TEST_F(LifecycleTest, LongWaitingComponentStartsWhenShownAfterOthersCameAndWent) {
    GameObject* panel = world().CreateObject("panel");
    panel->SetActive(false);
    panel->AddComponent<Probe>()->label = "waiting";
    GameObject* stage = world().CreateObject("stage");
    for (int i = 0; i < 5; ++i) {
        GameObject* passing = world().CreateObject("passing", stage);
        passing->AddComponent<Probe>()->label = "passing";
        // The first frame of a round starts the passing component and the second removes it, so
        // five rounds put five finished entries behind the one that still waits. Tidying up after
        // them must not lose the waiting one or start it early.
        engine.Frame(0.0);
        Destroy(passing);
        engine.Frame(0.0);
    }
    EXPECT_EQ(startsIn(calls), std::vector<std::string>(5, "passing:Start"));
    EXPECT_EQ(world().componentCount(), 1u) << "the destroyed ones are not counted";
    calls.clear();
    panel->SetActive(true);
    engine.StepFrames(2);
    EXPECT_EQ(startsIn(calls), (std::vector<std::string>{"waiting:Start"}));
}

TEST_F(LifecycleTest, ComponentAddedByAStartStartsInTheNextFrame) {
    GameObject* stage = world().CreateObject("stage");
    auto* script = stage->AddComponent<Stage>();
    // The new component comes further on in the order than the script, yet it waits for the next
    // frame. That is the difference from an older component that a Start makes startable.
    script->onStart = [&] { stage->AddComponent<Probe>()->label = "born"; };
    engine.Frame(0.0);
    EXPECT_TRUE(startsIn(calls).empty()) << "made in this frame";
    engine.Frame(0.0);
    EXPECT_EQ(startsIn(calls), (std::vector<std::string>{"born:Start"}));
    calls.clear();
    engine.StepFrames(3);
    EXPECT_TRUE(startsIn(calls).empty());
}

// A component destroyed at once in the middle of an update pass: the ones after it in the
// pass still get their call, once each, and nothing reads a freed or a missing place.
TEST_F(LifecycleTest, DestroyingAtOnceDuringAnUpdatePassSkipsNoOneElse) {
    // The order of adding is first, killer, c, d. The victim has already had its turn and stands
    // ahead of the killer, so a pass that closed the gap at once while counting on would step over
    // c.
    for (const char* hook : {"FixedUpdate", "Update", "LateUpdate"}) {
        SCOPED_TRACE(hook);
        Ref<GameObject> first = world().CreateObject("first");
        first->AddComponent<Probe>()->label = "first";
        auto* killer = world().CreateObject("killer")->AddComponent<KillsInPass>();
        for (const char* label : {"c", "d"}) world().CreateObject(label)->AddComponent<Probe>()->label = label;
        // Lets the components start before the killer is armed, so that the frame under test holds
        // only the update passes and the destruction.
        engine.Frame(0.0);
        killer->hook = hook;
        killer->victim = first;
        calls.clear();
        // Long enough for exactly one fixed step, so each of the three hooks comes once and a
        // count of 1 is right whichever pass the killer uses.
        engine.Frame(0.02);
        const std::string suffix = std::string(":") + hook;
        for (const char* label : {"c", "d"})
            EXPECT_EQ(std::count(calls.begin(), calls.end(), label + suffix), 1) << label;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "first:OnDestroy"), 1);
        EXPECT_FALSE(first);
        // Empties the world before the next hook. What is left here, the killer included, would
        // otherwise share the next round's passes and its labels.
        for (GameObject* root : world().Roots()) Destroy(root);
        engine.Frame(0.0);
    }
}

}  // namespace
