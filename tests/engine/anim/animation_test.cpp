/*
 * Plays small hand-made clips through the Animation and Animator components and checks the poses,
 * events and states that come out. The scene tests share one object carrying both the Animation
 * and an event-counting component: a clip is added, its state adjusted, then played while the
 * engine steps frames or the test advances it directly. The expected numbers follow from 60 frames
 * a second, so 15 frames are a quarter of a second. The JSON test needs no engine, and the
 * Animator test builds one of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"
#include "engine/ui/image.h"

using namespace engine;

namespace {

// Counts the clip's events, the way a game component bound to animation events would.
class EventSink : public Component {
    TT_COMPONENT(EventSink)
public:
    int hits = 0;
    int done = 0;
    std::vector<std::string> said;
    void Hit() { ++hits; }
    void Done() { ++done; }
    void Say(std::string what) { said.push_back(std::move(what)); }
    // Clip events name their function by text, so a method must be registered here under the same
    // name a clip uses or the event has nothing to reach.
    static void reflect(Reflector<EventSink>& r) {
        r.method("Hit", &EventSink::Hit).method("Done", &EventSink::Done).method("Say", &EventSink::Say);
    }
};

// x goes 0 -> 10 over one second; "Hit" at 0.5 s, "Done" at the end.
AnimationClip slideClip(WrapMode wrap) {
    AnimationClip clip;
    clip.name = "slide";
    clip.length = 1.0f;
    clip.wrapMode = wrap;
    // Position is ten times the clip time, so a test can read the playhead straight from x: 0.75 s
    // gives 7.5.
    clip.curve("", AnimatedProperty::LocalPosition, {{0.0f, glm::vec4(0.0f)}, {1.0f, glm::vec4(10.0f, 0, 0, 0)}});
    clip.event(0.5f, "Hit").event(1.0f, "Done");
    return clip;
}

class AnimationScene : public ::testing::Test {
protected:
    // The sink sits on the same object as the Animation, which is where the clip's events are
    // delivered.
    void SetUp() override {
        object = engine.world().CreateObject("Board");
        sink = object->AddComponent<EventSink>();
        anim = object->AddComponent<Animation>();
    }
    float x() const { return object->transform().localPosition().x; }
    Engine engine;
    GameObject* object = nullptr;
    EventSink* sink = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationScene, SamplesForwardAndBackwardFiringEachEventOnce) {
    // Looping: 72 frames are 1.2 s, at double speed 2.4 s of clip, so two full rounds and x at 4,
    // with Hit passed at 0.5 and 1.5. Ping-pong: 96 frames are 1.6 s, so the clip is 0.6 s into
    // its way back, at 0.4, and has met Hit twice but the end once.
    struct Case {
        const char* name;
        WrapMode wrap;
        float speed;
        int frames;  // at 60 frames a second
        float x;
        int hits, done;
        bool playing;
    } cases[] = {
        {"forward, under way", WrapMode::Once, 1.0f, 45, 7.5f, 1, 0, true},
        {"forward, past the end", WrapMode::Once, 1.0f, 90, 10.0f, 1, 1, false},
        {"backward from the end, under way", WrapMode::Once, -1.0f, 45, 2.5f, 1, 1, true},
        {"backward, past the start", WrapMode::Once, -1.0f, 90, 0.0f, 1, 1, false},
        {"looping at double speed", WrapMode::Loop, 2.0f, 72, 4.0f, 2, 2, true},
        {"ping-pong, on the way back", WrapMode::PingPong, 1.0f, 96, 4.0f, 2, 1, true},
        {"held at the end", WrapMode::ClampForever, 1.0f, 120, 10.0f, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clip has the same name in each case, so adding it again must replace the old one for
        // the new wrap mode to count.
        anim->AddClip(slideClip(c.wrap));
        sink->hits = sink->done = 0;
        object->transform().setLocalPosition(glm::vec3(0.0f));
        (*anim)["slide"].speed = c.speed;
        // No start time is set for the backward cases: with a negative speed, Play has to begin at
        // the end, so 0.75 s later x is 2.5 and Done has already fired.
        ASSERT_TRUE(anim->Play("slide"));
        engine.StepFrames(c.frames);
        EXPECT_NEAR(x(), c.x, 0.02f);
        EXPECT_EQ(sink->hits, c.hits);
        EXPECT_EQ(sink->done, c.done);
        EXPECT_EQ(anim->isPlaying(), c.playing);
        // Looping, ping-pong and held clips are still playing here and would run on into the next
        // case.
        anim->Stop();
    }
}

TEST_F(AnimationScene, EventsOnStepBoundariesFireOnce) {
    // Quarter-second steps land exactly on the event times and the clip's ends.
    struct Case {
        const char* name;
        WrapMode wrap;
        float speed;
        int steps;
        int hits, done;
    } cases[] = {
        {"forward", WrapMode::Once, 1.0f, 6, 1, 1},
        {"backward", WrapMode::Once, -1.0f, 6, 1, 1},
        {"three loops", WrapMode::Loop, 1.0f, 12, 3, 3},
        {"there, back and there again", WrapMode::PingPong, 1.0f, 12, 3, 2},
        {"held at the end", WrapMode::ClampForever, 1.0f, 8, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        anim->AddClip(slideClip(c.wrap));
        sink->hits = sink->done = 0;
        (*anim)["slide"].speed = c.speed;
        anim->Play("slide");
        // Advance is called directly to choose the step length; 0.25 is exact in binary, so the
        // sums meet 0.5 and 1.0 without rounding and a doubled or skipped boundary event would
        // show.
        for (int i = 0; i < c.steps; ++i) anim->Advance(0.25f);
        EXPECT_EQ(sink->hits, c.hits);
        EXPECT_EQ(sink->done, c.done);
        anim->Stop();
    }
}

TEST_F(AnimationScene, StateTimeCanBeSetAndReadBack) {
    anim->AddClip(slideClip(WrapMode::Once));
    AnimationState& s = (*anim)["slide"];
    s.speed = -1.0f;
    s.time = s.length();  // the game's own way of playing backwards from the end
    anim->Play("slide");
    engine.StepFrames(15);
    EXPECT_NEAR(s.time, 0.75f, 1e-3f);
    EXPECT_NEAR(s.normalizedTime(), 0.75f, 1e-3f);
    // From 0.2 s at speed -1 the start is reached after 12 frames, so 60 frames leave ample room
    // to finish.
    s.setNormalizedTime(0.2f);
    engine.StepFrames(60);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(s.time, 0.0f);  // a finished clip rewinds
    EXPECT_NEAR(x(), 0.0f, 1e-4f);  // and keeps the pose it ended on
    EXPECT_FALSE(anim->Play("nothing"));
}

TEST_F(AnimationScene, TimeScaleZeroFreezesUnlessUnscaled) {
    anim->AddClip(slideClip(WrapMode::Once));
    anim->Play("slide");
    engine.StepFrames(15);
    // The clip stands at 0.25 s when time stops, short of Hit at 0.5, so any event counted during
    // the freeze would be a leak.
    engine.clock().setTimeScale(0.0f);
    engine.StepFrames(30);
    EXPECT_NEAR(x(), 2.5f, 0.02f);
    EXPECT_EQ(sink->hits, 0);
    anim->unscaledTime = true;
    // Half a second of unscaled time takes the clip from 0.25 to 0.75 s although the clock's scale
    // is still zero.
    engine.StepFrames(30);
    EXPECT_NEAR(x(), 7.5f, 0.02f);
    EXPECT_EQ(sink->hits, 1);
}

TEST_F(AnimationScene, KeysSwitchChildrenAndWidgetsAndPassArguments) {
    GameObject* star = engine.world().CreateObject("Star", object);
    // The star starts switched off, so the curve has to find a child that is inactive in order to
    // switch it on.
    star->SetActive(false);
    auto* fill = engine.world().CreateObject("Bar", object)->AddComponent<ui::Image>();
    AnimationClip clip;
    clip.name = "reveal";
    clip.length = 1.0f;
    // Step keys hold their value until the next key: at 0.4 s the star is still off, and from 0.5
    // s it is on, with no blend between.
    clip.curve("Star", AnimatedProperty::Active, {{0.0f, glm::vec4(0), KeyEase::Step}, {0.5f, glm::vec4(1), KeyEase::Step}});
    clip.curve("Bar", AnimatedProperty::FillAmount, {{0.0f, glm::vec4(0)}, {1.0f, glm::vec4(1)}});
    clip.curve("Bar", AnimatedProperty::Colour, {{0.0f, glm::vec4(1, 0, 0, 1)}, {1.0f, glm::vec4(0, 0, 1, 1)}});
    clip.event(0.25f, "Say", "quarter");
    anim->AddClip(clip);
    anim->Play("reveal");
    engine.StepFrames(24);  // 0.4 s
    EXPECT_FALSE(star->activeSelf());
    EXPECT_NEAR(fill->fillAmount(), 0.4f, 0.02f);
    EXPECT_NEAR(fill->color.b, 0.4f, 0.02f);
    engine.StepFrames(12);  // 0.6 s
    EXPECT_TRUE(star->activeSelf());
    // Comparing the whole list checks the argument and also that the event fired just once in 36
    // frames.
    EXPECT_EQ(sink->said, std::vector<std::string>{"quarter"});
}

TEST(AnimationClipJson, ReadsClipsAndNamesWhatIsWrong) {
    const Json good = Json::parse(R"({"name":"pop","length":0.5,"wrap":"loop",
        "curves":[{"path":"Icon","property":"scale","keys":[{"t":0,"v":[0,0,1],"ease":"out"},{"t":0.5,"v":[1,1,1]}]}],
        "events":[{"t":0.5,"function":"Popped","arg":3}]})");
    const AnimationClip clip = AnimationClip::FromJson(good);
    EXPECT_EQ(clip.wrapMode, WrapMode::Loop);
    ASSERT_EQ(clip.curves.size(), 1u);
    // Halfway between the keys a linear curve would give 0.5; easing out gives 1 - (1 - 0.5)² =
    // 0.75.
    EXPECT_NEAR(clip.curves[0].Evaluate(0.25f).x, 0.75f, 1e-5f);  // eased out: ahead of linear
    EXPECT_EQ(clip.events[0].argument, 3);

    // Each expected text is only a part of the message, chosen to show that the error points at
    // the clip, the list index or the field at fault.
    const struct {
        const char* json;
        const char* says;
    } bad[] = {
        {R"({"length":1})", "missing \"name\""},
        {R"({"name":"a","length":1,"wrap":"twice"})", "clip 'a'.wrap: unknown wrap"},
        {R"({"name":"a","length":1,"curves":[{"property":"size","keys":[{"t":0,"v":1}]}]})", "curves[0].property"},
        {R"({"name":"a","length":1,"curves":[{"property":"scale","keys":[{"t":0}]}]})", "curves[0].keys[0]: missing \"v\""},
        {R"({"name":"a","length":-1})", "must not be negative"},
    };
    for (const auto& b : bad) {
        try {
            AnimationClip::FromJson(Json::parse(b.json));
            // Reached only if nothing was thrown; an exception of another type passes the catch
            // below and fails the test as well.
            ADD_FAILURE() << "accepted " << b.json;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
        }
    }
}

TEST(AnimatorTest, TriggersMoveBetweenStatesAndSwitchingOffFreezes) {
    Engine engine;
    GameObject* box = engine.world().CreateObject("Box");
    auto* animator = box->AddComponent<Animator>();
    AnimationClip idle;
    idle.name = "idle";
    idle.length = 1.0f;
    idle.wrapMode = WrapMode::Loop;
    idle.curve("", AnimatedProperty::LocalScale, {{0.0f, glm::vec4(1)}, {1.0f, glm::vec4(1)}});
    AnimationClip open;
    open.name = "open";
    open.length = 0.5f;
    open.curve("", AnimatedProperty::LocalEuler, {{0.0f, glm::vec4(0)}, {0.5f, glm::vec4(0, 90, 0, 0)}});
    animator->AddState("Idle", idle);
    animator->AddState("Open", open);
    animator->AddTransition({"Idle", "Open", "Open"});
    animator->AddTransition({"Open", "Idle", ""});

    // Nothing has been played yet, so this checks that the animator starts by itself in the first
    // state added.
    engine.StepFrames(3);
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->SetTrigger("Open");
    engine.StepFrames(15);  // a quarter second into the opening
    EXPECT_EQ(animator->currentState(), "Open");
    // A quarter second is half of the 0.5 s opening, so 45 of 90 degrees; one frame is worth 3
    // degrees, and the tolerance leaves room for a frame's delay in taking the trigger.
    EXPECT_NEAR(box->transform().localEulerAngles().y, 45.0f, 4.0f);
    animator->setEnabled(false);
    const float frozen = box->transform().localEulerAngles().y;
    engine.StepFrames(30);
    EXPECT_FLOAT_EQ(box->transform().localEulerAngles().y, frozen);
    animator->setEnabled(true);
    // About 0.25 s of the opening is left, so half a second finishes it; the test sets no trigger
    // for the way back.
    engine.StepFrames(30);
    EXPECT_EQ(animator->currentState(), "Idle");  // back once the opening ran out
    // Play changes the state at once, without a frame in between, unlike the trigger above, which
    // is given frames to act.
    animator->Play("Open");
    EXPECT_EQ(animator->currentState(), "Open");
    EXPECT_FALSE(animator->GetBool("Open"));  // the trigger was used up
}

}  // namespace
