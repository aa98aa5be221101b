// The bots' hand: a click by path says plainly why it could not go in, the offers and prompts go
// the topmost first, waits are in game seconds, and a level's bot closes what comes up over it.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "bot/autoplay.h"
#include "bot/hand.h"
#include "bot/level_bot.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/ads/inactivity_countdown.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_module.h"
#include "game/play/obstacles/gravity_custom.h"
#include "game/scenes/scene_settings.h"
#include "game/scenes/screens.h"
#include "tests/game/play/level_scene_fixture.h"

namespace {

class HandTest : public LevelSceneFixture {
protected:
    void show(const std::string& path, bool on = true) {
        engine::GameObject* object = engine.world().FindByPath(path);
        ASSERT_NE(object, nullptr) << path;
        object->SetActive(on);
    }
    std::string clickProblem(const std::string& path) {
        return engine.module<engine::ui::UiModule>()->ClickProblem(path);
    }
};

constexpr const char* kPlay = "PersistentUI/main_menu/PlayButton";

// The hand remembers where it found a path; whatever changes the world in between, a look
// answers as a fresh search of the world would.
TEST(HandLooks, AnswerAsAFreshSearchAfterEveryKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(engine::World&, engine::GameObject& box)> change;
        bool shownAfter;
    };
    const Case cases[] = {
        {"nothing", [](engine::World&, engine::GameObject&) {}, true},
        {"hidden", [](engine::World&, engine::GameObject& box) { box.SetActive(false); }, false},
        {"its parent hidden", [](engine::World&, engine::GameObject& box) { box.parent()->SetActive(false); }, false},
        {"renamed away", [](engine::World&, engine::GameObject& box) { box.setName("Crate"); }, false},
        {"its parent renamed", [](engine::World&, engine::GameObject& box) { box.parent()->setName("Other"); }, false},
        {"moved to another parent",
         [](engine::World& w, engine::GameObject& box) { box.SetParent(w.CreateObject("Elsewhere")); }, false},
        {"destroyed", [](engine::World& w, engine::GameObject& box) { w.DestroyImmediate(&box); }, false},
        {"destroyed, a hidden one made in its place",
         [](engine::World& w, engine::GameObject& box) {
             engine::GameObject* parent = box.parent();
             w.DestroyImmediate(&box);
             w.CreateObject("Box", parent)->SetActive(false);
         },
         false},
        {"another of the name renamed in, hidden, ahead of it",
         [](engine::World& w, engine::GameObject& box) {
             engine::GameObject* other = w.CreateObject("Spare", box.parent());
             other->SetActive(false);
             other->setSiblingIndex(0);
             other->setName("Box");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        engine::GameObject* panel = engine.world().CreateObject("Panel");
        engine::GameObject* box = engine.world().CreateObject("Box", panel);
        bot::Hand hand(engine);
        EXPECT_FALSE(hand.shown("Panel/Lid"));
        ASSERT_TRUE(hand.shown("Panel/Box"));
        c.change(engine.world(), *box);
        EXPECT_EQ(hand.shown("Panel/Box"), c.shownAfter);
        EXPECT_FALSE(hand.shown("Panel/Lid"));
        // A path that was missing and then made is found.
        engine.world().CreateObject("Lid", panel);
        const engine::GameObject* lid = engine.world().FindByPath("Panel/Lid");
        EXPECT_EQ(hand.shown("Panel/Lid"), lid && lid->activeInHierarchy());
    }
}

TEST_F(HandTest, AClickThatCannotGoInSaysWhichButtonAndWhy) {
    UI_Manager::Show(panels::kMainMenu);
    engine.StepSeconds(0.5);
    auto* button = engine.world().FindByPath(kPlay)->GetComponent<engine::ui::Button>();
    const struct {
        const char* fault;
        std::string path;
        std::string name;
        std::function<void()> breakIt;
        std::string said;
    } cases[] = {
        {"no such object", "PersistentUI/main_menu/NoButton", "", [] {},
         "cannot click PersistentUI/main_menu/NoButton: no object at path 'PersistentUI/main_menu/NoButton'"},
        {"not interactable, by its short name", kPlay, "main_menu/PlayButton", [&] { button->interactable = false; },
         std::string("cannot click main_menu/PlayButton: '") + kPlay + "' is not interactable"},
        {"hidden", kPlay, "", [&] { UI_Manager::Hide(panels::kMainMenu); },
         std::string("cannot click ") + kPlay + ": '" + kPlay + "' is hidden"},
    };
    for (const auto& c : cases) {
        bot::Hand hand(engine);
        c.breakIt();
        EXPECT_EQ(hand.click(c.path, c.name), c.said) << c.fault;
        EXPECT_EQ(hand.clickAndWaitFor(c.path, "anything", [] { return true; }, 1.0, c.name), c.said) << c.fault;
        button->interactable = true;
        UI_Manager::Show(panels::kMainMenu);
        engine.StepSeconds(0.5);
    }
    bot::Hand hand(engine);
    EXPECT_EQ(hand.clickAndWaitFor(kPlay, "the moon", [] { return false; }, 0.5),
              std::string("clicking ") + kPlay + " did not lead to the moon");
}

// The world rank's climb can come up over a full reward bar's new ball: the one on top goes first,
// then the one it covered.
TEST_F(HandTest, TwoPromptsAtOnceAreClosedTheTopmostFirst) {
    loadLevel(MyConstants::kFactory, 0);
    UI_Manager::Show(panels::kLevelComplete);
    engine.StepSeconds(0.5);
    show("PersistentUI/level_complete/BallOffer");
    UI_Manager::Show(panels::kLeaderboardPopup);
    engine.StepSeconds(1.0);
    const std::string offer = "PersistentUI/level_complete/BallOffer/Box/NoThanks";
    const std::string rank = "PersistentUI/leaderboard_popup/Card/CloseButton";
    ASSERT_NE(clickProblem(offer).find("is covered by"), std::string::npos) << clickProblem(offer);

    bot::Hand hand(engine);
    EXPECT_EQ(hand.closeUnwanted(), "");
    EXPECT_FALSE(hand.shown(offer));
    EXPECT_FALSE(hand.shown(rank));
    EXPECT_EQ(hand.closeUnwanted(), "") << "nothing left to close";
}

// Looks every frame, or every tenth of a second as the match bot does: no time passes when it is
// already there, it stops at the first look after, and it gives up at the limit.
TEST_F(HandTest, WaitsInGameSecondsByItsHabits) {
    for (const double every : {0.0, 0.1}) {
        bot::Hand hand(engine, bot::HandHabits{.lookEvery = every});
        const double start = engine.clock().time();
        EXPECT_TRUE(hand.waitUntil([] { return true; }, 5.0));
        EXPECT_EQ(engine.clock().time(), start) << every;

        EXPECT_TRUE(hand.waitUntil([&] { return engine.clock().time() >= start + 0.25; }, 5.0));
        const double waited = engine.clock().time() - start;
        EXPECT_GE(waited, 0.25 - 1e-6) << every;
        EXPECT_LE(waited, 0.25 + std::max(every, 1.0 / 60.0) + 1e-6) << every;

        const double before = engine.clock().time();
        EXPECT_FALSE(hand.waitUntil([] { return false; }, 0.5));
        EXPECT_NEAR(engine.clock().time() - before, 0.5, 1.0 / 60.0 + 1e-6) << every;
    }
}

// A long while without a throw (nothing in reach) brings up the in-scene ad, which takes every
// touch: the bot closes it and plays on.
TEST_F(HandTest, TheLevelBotClosesTheAdOfAnIdleSpellAndPlaysOn) {
    // The services' screens come with the start-up scene, which this fixture skips.
    engine::DontDestroyOnLoad(InactivityCountdown::Instance().gameObject());
    engine::DontDestroyOnLoad(&scene_screens::BuildCanvas(engine, SceneSettings::LoadDefault(), scene_screens::kAdsCanvas));
    scene_screens::Finish(engine);
    loadLevel(MyConstants::kFactory, 0);
    const std::string ad = "AdsCanvas/InSceneAd";
    show(ad);
    bot::LevelBot bot(engine);
    const bot::LevelOutcome outcome = bot.playLevel(60.0);
    EXPECT_TRUE(outcome.error.empty()) << outcome.error;
    EXPECT_TRUE(outcome.decided) << bot::describe(outcome);
    EXPECT_GT(outcome.ballsUsed, 0) << bot::describe(outcome);
    EXPECT_FALSE(engine.world().FindByPath(ad)->activeInHierarchy());
}

// A parachute that stopped on its way down hangs there for good, below the height the falling
// ones are thrown at: it is still a target, and the level is won by throwing at it.
TEST_F(HandTest, AParachuteThatStoppedLowIsThrownAt) {
    constexpr int kFactoryWithAStoppingParachute = 18;
    constexpr int kAttempts = 2;
    bool won = false;
    std::string last;
    for (int attempt = 0; attempt < kAttempts && !won; ++attempt) {
        GameManager& gm = loadLevel(MyConstants::kFactory, kFactoryWithAStoppingParachute);
        std::vector<GravityCustom*> stoppers;
        gm.temptable->GetComponentsInChildren<GravityCustom>(stoppers, true);
        ASSERT_FALSE(stoppers.empty());
        for (GravityCustom* parachute : stoppers) {
            parachute->Stop();
            // Off the middle, where a throw straight up the stand would not find it by chance.
            glm::vec3 at = parachute->transform().position();
            at.x += 0.7f;
            at.y = 1.3f;
            parachute->transform().setPosition(at);
            ASSERT_TRUE(parachute->GetComponent<engine::Rigidbody>()->isKinematic());
        }
        bot::LevelBot bot(engine);
        const bot::LevelOutcome outcome = bot.playLevel(60.0);
        last = bot::describe(outcome);
        EXPECT_TRUE(outcome.decided) << last;
        won = outcome.won;
    }
    EXPECT_TRUE(won) << "last try: " << last;
}

// The daily level's end card shows its stars before its buttons work: the bot waits for them,
// goes home, and ends the run there, the level being done for today.
TEST_F(HandTest, TheDailyLevelEndsTheRunWithoutAFault) {
    // A returning player, who may pick a mode from the menu.
    engine.prefs().SetInt(MyConstants::menuTutorialPref, 1);
    engine.scenes().LoadSceneNow(scenes::kMainIndex);
    std::ostringstream out;
    EXPECT_EQ(bot::RunAutoplay(engine, 3, MyConstants::kDailyReward, out), 0) << out.str();
    EXPECT_NE(out.str().find("level DailyReward 1: won"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("autoplay: the daily level is done for today"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("error"), std::string::npos) << out.str();
}

}  // namespace
