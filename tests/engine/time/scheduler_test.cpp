/*
 * Drives delayed calls, repeating calls and coroutines by stepping an Engine through known amounts
 * of time, then checks how often the callbacks ran. Calls and coroutines belong to the component
 * that started them: they are cancelled through it, wait while its object is inactive and end when
 * it is destroyed. The last test uses a Clock alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"

using namespace engine;

namespace {

class SchedulerHost : public Component {
    TT_COMPONENT(SchedulerHost)
};

class SchedulerTest : public ::testing::Test {
protected:
    Engine engine;
    // Members are initialised in declaration order, so this has to stay below engine, which it
    // uses.
    SchedulerHost* host = engine.world().CreateObject("host")->AddComponent<SchedulerHost>();
    double now() { return engine.clock().time(); }
};

TEST_F(SchedulerTest, DelayedCallFiresInFirstFrameAtOrAfterItsTime) {
    std::vector<double> fired;
    host->Invoke("wait2", 0.5f, [&] { fired.push_back(now()); });
    engine.StepSeconds(0.45);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(host->IsInvoking("wait2"));
    engine.StepSeconds(0.1);
    ASSERT_EQ(fired.size(), 1u);
    // The upper bound allows one frame of 1/60 s past the due time; 1e-9 absorbs rounding in the
    // summed frame times.
    EXPECT_GE(fired[0], 0.5 - 1e-9);
    EXPECT_LT(fired[0], 0.5 + 1.0 / 60 + 1e-9);
    EXPECT_FALSE(host->IsInvoking("wait2"));
}

TEST_F(SchedulerTest, ZeroDelayFiresNextFrame) {
    int n = 0;
    host->Invoke("now", 0.0f, [&] { ++n; });
    EXPECT_EQ(n, 0);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(n, 1);
}

TEST_F(SchedulerTest, RepeatingKeepsItsPhaseAcrossUnevenFrames) {
    std::vector<double> fired;
    host->InvokeRepeating("tick", 0.1f, 0.25f, [&] { fired.push_back(now()); });
    // Game time after each frame is 0.05, 0.25, 0.26, 0.56, 0.63, 0.93 and 1.23, so the calls run
    // in frames 2, 4, 5, 6 and 7. Counting each 0.25 s from the last actual firing would drift and
    // give only four.
    const double frames[] = {0.05, 0.2, 0.01, 0.3, 0.07, 0.3, 0.3};
    for (double f : frames) engine.Frame(f);
    // Due at 0.1, 0.35, 0.6, 0.85, 1.1 and the game reached 1.23 s.
    EXPECT_EQ(fired.size(), 5u);
}

TEST_F(SchedulerTest, CancelByNameRemovesEveryPendingCallOfThatNameOnly) {
    int a = 0, b = 0;
    host->Invoke("a", 0.1f, [&] { ++a; });
    host->Invoke("a", 0.2f, [&] { ++a; });
    host->Invoke("b", 0.1f, [&] { ++b; });
    SchedulerHost* other = engine.world().CreateObject("other")->AddComponent<SchedulerHost>();
    // Also counts into b, so the expected 2 is one call from each component.
    other->Invoke("a", 0.1f, [&] { ++b; });
    host->CancelInvoke("a");
    EXPECT_FALSE(host->IsInvoking("a"));
    engine.StepSeconds(1.0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2) << "another component's call of the same name stays";
}

TEST_F(SchedulerTest, TimeScaleZeroFreezesGameTimeWaitsButNotRealTimeWaits) {
    int game = 0, real = 0;
    host->Invoke("g", 0.5f, [&] { ++game; });
    // The counter is a parameter, not a capture: the closure is a temporary that dies with this
    // statement, while parameters live in the coroutine's frame.
    host->StartCoroutine([](int& r) -> Coroutine {
        co_await WaitForSecondsRealtime{0.5f};
        ++r;
    }(real));
    engine.clock().setTimeScale(0.0f);
    engine.StepSeconds(2.0);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    engine.clock().setTimeScale(1.0f);
    engine.StepSeconds(0.6);
    EXPECT_EQ(game, 1);
}

TEST_F(SchedulerTest, CallsAndSequencesDieWithTheirComponent) {
    int n = 0;
    host->Invoke("x", 0.1f, [&] { ++n; });
    host->InvokeRepeating("y", 0.1f, 0.1f, [&] { ++n; });
    host->StartCoroutine([](int& c) -> Coroutine {
        for (;;) {
            co_await WaitForFrame{};
            ++c;
        }
    }(n));
    Destroy(host->gameObject());
    engine.Frame(1.0 / 60);  // destruction happens at the end of this frame
    // Callbacks may still run in the frame that destroys the object, so the count is taken after
    // it and not assumed to be zero.
    const int after = n;
    engine.StepSeconds(1.0);
    EXPECT_EQ(n, after);
    EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
    EXPECT_EQ(engine.scheduler().runningCoroutines(), 0u);
}

TEST_F(SchedulerTest, InactiveObjectHoldsItsCallsUntilActiveAgain) {
    int n = 0;
    host->Invoke("x", 0.1f, [&] { ++n; });
    host->gameObject()->SetActive(false);
    engine.StepSeconds(1.0);
    EXPECT_EQ(n, 0);
    host->gameObject()->SetActive(true);
    // The call fell due at 0.1 s while the object was inactive; it is held, not dropped, and runs
    // in the first active frame.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(n, 1);
}

TEST_F(SchedulerTest, SequenceWaitsSecondsFramesAndConditions) {
    std::vector<std::string> steps;
    bool gate = false;
    host->StartCoroutine([](std::vector<std::string>& s, bool& g) -> Coroutine {
        s.push_back("start");
        co_await WaitForSeconds{0.5f};
        s.push_back("half");
        co_await WaitUntil{[&g] { return g; }};
        s.push_back("gate");
        co_await WaitForFrame{};
        s.push_back("frame");
    }(steps, gate));
    EXPECT_EQ(steps, (std::vector<std::string>{"start"})) << "runs at once up to its first wait";
    engine.StepSeconds(0.55);
    EXPECT_EQ(steps.back(), "half");
    engine.StepSeconds(1.0);
    EXPECT_EQ(steps.back(), "half");
    gate = true;
    // One frame passes the gate but must not also pass the WaitForFrame behind it.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(steps.back(), "gate");
    engine.Frame(1.0 / 60);
    EXPECT_EQ(steps.back(), "frame");
}

TEST(ClockTest, FrameTimeIsClampedAndScaled) {
    Clock c;
    c.setTimeScale(0.5f);
    // The 2 s are clamped to 1/3 s and then halved to 1/6 s; scaling first would leave deltaTime
    // at 1/3 s. Real time keeps the full 2 s.
    c.beginFrame(2.0);
    EXPECT_FLOAT_EQ(c.unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(c.deltaTime(), 1.0f / 6.0f);
    EXPECT_DOUBLE_EQ(c.realtimeSinceStartup(), 2.0);
    int steps = 0;
    while (c.takeFixedStep()) ++steps;
    EXPECT_EQ(steps, 8);  // 0.1667 s of game time at 0.02 s
}

}  // namespace
