/*
 * Checks that a scripted swipe, sent as one driver command, comes out of the gesture component as
 * the right series of events with the right numbers. A listening component finds the gesture by
 * its host's name, subscribes to its four events and records what it hears. The tests read those
 * records straight after the command returns, since the command plays the whole swipe before it
 * answers. The rest covers subscriptions, throwing handlers, presses the UI takes, an inactive
 * host and bad arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "engine/automation/driver.h"
#include "engine/input/input_module.h"
#include "engine/input/swipe_gesture.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"

using namespace engine;

namespace {

// Listens the way the game's throw controller does: subscribe when enabled, leave when disabled.
class SwipeListener : public Component {
    TT_COMPONENT(SwipeListener)
public:
    SwipeGesture* gesture = nullptr;  // found by the host's name when enabled
    std::vector<std::string> calls;
    std::vector<Swipe> swipes;
    // With no host or no gesture on it, the listener subscribes to nothing and does not look again
    // until it is next enabled. Its own address is the key of its subscriptions: OnDisable removes
    // them by it, and subscribing again under the same key does not add a second handler.
    void OnEnable() override {
        GameObject* host = gameObject()->world().Find(SwipeGesture::kHostName);
        gesture = host ? host->GetComponent<SwipeGesture>() : nullptr;
        if (!gesture) return;
        gesture->onSwipeStart.Subscribe(this, [this](const Swipe&) { calls.push_back("start"); });
        gesture->onSwiping.Subscribe(this, [this](const Swipe&) { calls.push_back("swiping"); });
        gesture->onSwipe.Subscribe(this, [this](const Swipe& s) {
            calls.push_back("swipe");
            swipes.push_back(s);
        });
        gesture->onSwipeEnd.Subscribe(this, [this](const Swipe&) { calls.push_back("end"); });
    }
    // The handlers capture this component, so they have to leave the events when it is disabled,
    // or it would go on recording. The null check covers a listener that never found a gesture.
    void OnDisable() override {
        if (!gesture) return;
        gesture->onSwipeStart.Unsubscribe(this);
        gesture->onSwiping.Unsubscribe(this);
        gesture->onSwipe.Unsubscribe(this);
        gesture->onSwipeEnd.Unsubscribe(this);
    }
};

class SwipeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host and its gesture must come before the listener, because adding the listener to
        // an active object runs its OnEnable at once and the search happens there.
        host = engine.world().CreateObject(SwipeGesture::kHostName);
        gesture = host->AddComponent<SwipeGesture>();
        GameObject* player = engine.world().CreateObject("player");
        listener = player->AddComponent<SwipeListener>();
    }
    Json swipe(glm::vec2 from, glm::vec2 to, float seconds) {
        return engine.module<AutomationDriver>()->Handle(
            {{"cmd", "swipe"}, {"from", {from.x, from.y}}, {"to", {to.x, to.y}}, {"seconds", seconds}});
    }

    Engine engine;
    GameObject* host = nullptr;
    SwipeGesture* gesture = nullptr;
    SwipeListener* listener = nullptr;
};

TEST_F(SwipeTest, ScriptedSwipeGivesItsPointsDirectionAndDuration) {
    const Json answer = swipe({500, 400}, {560, 1000}, 0.5f);
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    ASSERT_EQ(listener->swipes.size(), 1u);
    const Swipe& s = listener->swipes[0];
    EXPECT_EQ(s.startPoint, glm::vec2(500, 400));
    EXPECT_EQ(s.endPoint, glm::vec2(560, 1000));
    // Direction is end minus start: (560 - 500, 1000 - 400). The angle is measured from +x towards
    // +y, about 84.3 degrees here, and the speed is the length of 603 over 0.5 s, about 1206 per
    // second.
    EXPECT_EQ(s.direction, glm::vec2(60, 600));
    EXPECT_NEAR(s.duration, 0.5f, 1e-4f);
    EXPECT_NEAR(s.angle, std::atan2(600.0f, 60.0f) * 180.0f / 3.14159265f, 1e-3f);
    EXPECT_NEAR(s.speed, std::sqrt(60.0f * 60 + 600 * 600) / 0.5f, 0.1f);
    // Start at the press, a swiping per move (30 frames of 1/60 s), then the swipe and its end.
    ASSERT_EQ(listener->calls.size(), 33u);
    EXPECT_EQ(listener->calls.front(), "start");
    EXPECT_EQ(std::count(listener->calls.begin(), listener->calls.end(), "swiping"), 30);
    EXPECT_EQ(listener->calls[31], "swipe");
    EXPECT_EQ(listener->calls[32], "end");
}

TEST_F(SwipeTest, DownwardAndLeftwardSwipesPointThatWay) {
    swipe({800, 1500}, {200, 900}, 0.1f);
    ASSERT_EQ(listener->swipes.size(), 1u);
    EXPECT_EQ(listener->swipes[0].direction, glm::vec2(-600, -600));
    // Angles run on past 180 instead of turning negative: atan2(-600, -600) is -135 degrees,
    // reported as 225.
    EXPECT_NEAR(listener->swipes[0].angle, 225.0f, 1e-3f);
}

TEST_F(SwipeTest, EnablingAListenerAgainLeavesOneSubscription) {
    for (int i = 0; i < 3; ++i) {
        listener->setEnabled(false);
        listener->setEnabled(true);
    }
    listener->OnEnable();  // even an extra enable call does not double it
    EXPECT_EQ(gesture->onSwipe.handlerCount(), 1u);
    swipe({100, 100}, {100, 900}, 0.2f);
    EXPECT_EQ(listener->swipes.size(), 1u);
    listener->setEnabled(false);
    EXPECT_EQ(gesture->onSwipe.handlerCount(), 0u);
    swipe({100, 100}, {100, 900}, 0.2f);
    EXPECT_EQ(listener->swipes.size(), 1u);
}

TEST_F(SwipeTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
    int after = 0;
    const int key = 0;
    // A subscription key is just an address, so two locals serve as two separate keys. The
    // throwing handler goes in before the counting one, which shows that the exception does not
    // cut off those behind it.
    gesture->onSwipe.Subscribe(&key, [](const Swipe&) { throw std::runtime_error("no ball"); });
    gesture->onSwipe.Subscribe(&after, [&after](const Swipe&) { ++after; });
    Log::setEcho(false);
    // Remembers how long the log is now, so that only lines written from here on are searched.
    const std::size_t mark = Log::count();
    swipe({100, 100}, {100, 900}, 0.2f);
    Log::setEcho(true);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(listener->swipes.size(), 1u);
    bool logged = false;
    for (const LogLine& l : Log::since(mark)) logged |= l.text.find("no ball") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(SwipeTest, PressesTheUiTakesAreNoSwipes) {
    // Only the start of the first swipe, at y 100, lies in the UI's strip; its later points leave
    // it. The press belongs to the UI, so not even a start may be heard. The second swipe begins
    // at 300 and counts.
    InputModule::of(engine)->uiHitTest = [](const PointerEvent& e) { return e.y < 200; };
    swipe({500, 100}, {500, 900}, 0.2f);
    EXPECT_TRUE(listener->calls.empty());
    swipe({500, 300}, {500, 900}, 0.2f);
    EXPECT_EQ(listener->swipes.size(), 1u);
}

TEST_F(SwipeTest, AnInactiveHostRecognisesNothing) {
    // The listener subscribed while the host was active and keeps its subscription, so the silence
    // comes from the gesture itself and ends as soon as the host is active again.
    host->SetActive(false);
    swipe({100, 100}, {100, 900}, 0.2f);
    EXPECT_TRUE(listener->calls.empty());
    host->SetActive(true);
    swipe({100, 100}, {100, 900}, 0.2f);
    EXPECT_EQ(listener->swipes.size(), 1u);
}

TEST_F(SwipeTest, SwipeCommandRefusesBadArguments) {
    auto* driver = engine.module<AutomationDriver>();
    // In turn: a point with one coordinate, a negative duration and a missing duration. They must
    // be refused before a press is sent, as the empty call list below shows.
    for (const Json& bad : {Json{{"cmd", "swipe"}, {"from", {1}}, {"to", {1, 2}}, {"seconds", 1}},
                            Json{{"cmd", "swipe"}, {"from", {1, 2}}, {"to", {1, 2}}, {"seconds", -1}},
                            Json{{"cmd", "swipe"}, {"from", {1, 2}}, {"to", {1, 2}}}}) {
        const Json answer = driver->Handle(bad);
        EXPECT_FALSE(answer["ok"].get<bool>()) << bad.dump();
    }
    EXPECT_TRUE(listener->calls.empty());
}

}  // namespace
