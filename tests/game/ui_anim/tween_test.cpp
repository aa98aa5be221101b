/*
 * Checks the easing formulas as plain functions first, then the tweens that use them, on an engine
 * stepped by hand. A tween run moves its time towards one end, applies the eased value to its
 * object, and at the end reports completion before it stops, turns round or is removed. Tests that
 * look at a tween after its end must switch oneTime off, because a one-time tween is removed from
 * its object. The last two tests cover a panel's card, which opens when its parent is shown and
 * hides that parent once it has closed.
 */
#include <gtest/gtest.h>

#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/ui/image.h"
#include "game/ui_anim/easing.h"
#include "game/ui_anim/transition_alpha.h"
#include "game/ui_anim/transition_scale.h"
#include "game/ui_anim/tween_scaling.h"

namespace {

TEST(EasingTest, EveryEaseStartsAtTheStartAndEndsAtTheEnd) {
    // Runs over the numeric values, so an ease added within kEaseTypeCount is tested without a
    // change here. The arguments are start, end, elapsed time and duration.
    for (int e = 0; e < kEaseTypeCount; ++e) {
        const auto ease = static_cast<EaseType>(e);
        if (ease == EaseType::InOutFlash) continue;  // a flash comes back to its start
        EXPECT_NEAR(Easing::changeValue(ease, 2.0f, 6.0f, 0.0f, 1.0f), 2.0f, 1e-4f) << e;
        EXPECT_NEAR(Easing::changeValue(ease, 2.0f, 6.0f, 1.0f, 1.0f), 6.0f, 1e-4f) << e;
    }
}

TEST(EasingTest, TheGamesThreeEasesFollowTheirFormulas) {
    EXPECT_FLOAT_EQ(Easing::changeValue(EaseType::Linear, 0.0f, 10.0f, 0.25f, 1.0f), 2.5f);
    // The square of the elapsed part: 0.5 * 0.5 = 0.25, times 10 gives 2.5. Ease-out is the mirror
    // image, 1 - 0.25 = 0.75, which gives 7.5.
    EXPECT_FLOAT_EQ(Easing::changeValue(EaseType::EaseInQuad, 0.0f, 10.0f, 0.5f, 1.0f), 2.5f);
    EXPECT_FLOAT_EQ(Easing::changeValue(EaseType::EaseOutQuad, 0.0f, 10.0f, 0.5f, 1.0f), 7.5f);
    // Elapsed time over duration would be 0 / 0 here, so this case must give the end value without
    // dividing.
    EXPECT_FLOAT_EQ(Easing::changeValue(EaseType::Linear, 1.0f, 3.0f, 0.0f, 0.0f), 3.0f) << "zero duration is done";
    const glm::vec3 v = Easing::changeVector3(EaseType::Linear, glm::vec3(0.0f), glm::vec3(2.0f, 4.0f, 8.0f), 0.5f, 1.0f);
    EXPECT_EQ(v, glm::vec3(1.0f, 2.0f, 4.0f));
}

class TweenTest : public ::testing::Test {
protected:
    // With runOnStart off, nothing moves until a test calls playForward or playReverse. oneTime
    // keeps its default, which removes the tween at its end.
    TransitionScale& scaleTween() {
        auto* t = engine.world().CreateObject("Panel")->AddComponent<TransitionScale>();
        t->from = glm::vec3(1.0f);
        t->to = glm::vec3(2.0f);
        t->duration = 0.5f;
        t->runOnStart = false;
        return *t;
    }
    engine::Engine engine;
};

TEST_F(TweenTest, AReverseRunStartsAtTheDurationAndEndsAtFrom) {
    TransitionScale& t = scaleTween();
    // Keeps the component alive past its end, as t is read again after the run.
    t.oneTime = false;
    t.transform().setLocalScale(glm::vec3(2.0f));
    t.playReverse();
    // A reverse run counts t_ down from the duration to 0, so the value goes from "to" back to
    // "from".
    EXPECT_FLOAT_EQ(t.t_, 0.5f);
    EXPECT_EQ(t.dir_, -1);
    EXPECT_TRUE(t.isRunning_) << "delay 0 starts at once";
    engine.StepSeconds(0.25);
    EXPECT_NEAR(t.transform().localScale().x, 1.5f, 0.05f);
    engine.StepSeconds(0.4);
    EXPECT_FALSE(t.isRunning_);
    // Compared exactly: 0.65 s have passed for a run of 0.5 s, and the last value must be "from"
    // itself, not the value of the last frame before it.
    EXPECT_EQ(t.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TweenTest, APingPongWithoutOneTimeBouncesAndReportsEachEnd) {
    TransitionScale& t = scaleTween();
    t.type = TweenType::PingPong;
    t.oneTime = false;
    int ends = 0;
    t.completeAction.AddListener([&] { ++ends; });
    t.playForward();
    // Each leg lasts 0.5 s, so ends fall at 0.5, 1.0, 1.5 s and so on. The stops at 0.55, 1.05 and
    // 3.05 s therefore see 1, 2 and 6 ends.
    engine.StepSeconds(0.55);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(t.dir_, -1);
    engine.StepSeconds(0.5);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(t.dir_, 1);
    engine.StepSeconds(2.0);
    EXPECT_EQ(ends, 6);
    EXPECT_TRUE(t.isRunning_) << "it bounces forever";
}

TEST_F(TweenTest, OneTimeRemovesTheTweenAfterItsFirstEndEvenWhenLooping) {
    TransitionScale& t = scaleTween();
    t.type = TweenType::Loop;
    // Taken beforehand, because t refers to a removed component once the run has ended.
    engine::GameObject* owner = t.gameObject();
    int ends = 0;
    t.completeAction.AddListener([&] { ++ends; });
    t.playForward();
    // Time enough for three passes of 0.5 s, so a tween that went on looping would report more
    // than one end.
    engine.StepSeconds(1.5);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(owner->GetComponent<TransitionScale>(), nullptr);
}

TEST_F(TweenTest, ADelayedRunWaitsAndAnAlphaTweenFadesTheImage) {
    engine::GameObject* o = engine.world().CreateObject("Icon");
    auto* image = o->AddComponent<engine::ui::Image>();
    auto* fade = o->AddComponent<TransitionAlpha>();
    fade->from = 1.0f;
    fade->to = 0.0f;
    fade->duration = 0.2f;
    fade->delay = 0.3f;
    // No play call is made: the fade starts by itself after its delay of 0.3 s. It is still
    // waiting at 0.2 s and is over at 0.5 s, before the second look at 0.7 s.
    engine.StepSeconds(0.2);
    EXPECT_FALSE(fade->isRunning_);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    engine.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

TEST_F(TweenTest, APanelScalesInWhenShownAndCancelHidesItsParent) {
    engine::GameObject* parent = engine.world().CreateObject("Popup");
    engine::GameObject* card = engine.world().CreateObject("Card", parent);
    auto* grow = card->AddComponent<TweenScaling>();
    grow->openEasingType = EaseType::Linear;
    grow->closeEasingType = EaseType::Linear;
    // Hiding and showing again makes the card open with the easing set above. Its scale must be 0
    // straight away, before a frame is stepped, or the card would flash at full size.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(card->transform().localScale(), glm::vec3(0.0f));
    engine.StepSeconds(0.4);
    EXPECT_EQ(card->transform().localScale(), glm::vec3(1.0f));
    // Closing takes time too: the parent is hidden only when the card has finished shrinking, so
    // frames must be stepped first.
    grow->Cancel();
    engine.StepSeconds(0.3);
    EXPECT_FALSE(parent->activeSelf());
}

// A card shown while the game stands still still opens, and its close still hides it.
TEST_F(TweenTest, APanelTweenRunsWhileTheGameStandsStill) {
    engine::GameObject* parent = engine.world().CreateObject("Popup");
    engine::GameObject* card = engine.world().CreateObject("Card", parent);
    auto* grow = card->AddComponent<TweenScaling>();
    parent->SetActive(false);
    // At scale 0 the game's own time does not advance, so the card can open and close only if its
    // tween runs on unscaled time.
    engine.clock().setTimeScale(0.0f);
    parent->SetActive(true);
    engine.StepSeconds(0.5);
    EXPECT_NEAR(card->transform().localScale().x, 1.0f, 1e-4f);
    grow->Cancel();
    engine.StepSeconds(0.5);
    EXPECT_FALSE(parent->activeSelf());
}

}  // namespace
