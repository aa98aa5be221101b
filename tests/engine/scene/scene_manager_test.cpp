/*
 * Tests scene switching through a whole Engine. The fixture registers two scenes by index and name
 * and loads the first at once; the tests then request a switch and step frames to see when it
 * takes effect, what outlives it, and that a refused request changes nothing.
 */
#include <gtest/gtest.h>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"

using namespace engine;

namespace {

class Host : public Component {
    TT_COMPONENT(Host)
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().Register(0, "1-Splash", [](Engine& e) { e.world().CreateObject("splash"); });
        engine.scenes().Register(1, "2-Main", [](Engine& e) { e.world().CreateObject("menu"); });
        engine.scenes().LoadSceneNow(0);
    }
    Engine engine;
};

TEST_F(SceneTest, SwitchReplacesSceneButKeepsSurvivorsWithTheirCalls) {
    GameObject* keep = engine.world().CreateObject("keeper");
    auto* host = keep->AddComponent<Host>();
    DontDestroyOnLoad(keep);
    int fired = 0;
    host->Invoke("later", 0.5f, [&] { ++fired; });
    // A Ref can be tested after the switch has destroyed its object, which a plain pointer does
    // not allow.
    Ref<GameObject> splash = engine.world().Find("splash");
    Host* doomed = splash->AddComponent<Host>();
    // Adds 100 so that a call outliving its scene is unmistakable: the total would be 101 instead
    // of 1.
    doomed->Invoke("never", 0.5f, [&] { fired += 100; });

    ASSERT_TRUE(engine.scenes().LoadScene(1));
    EXPECT_EQ(engine.scenes().activeSceneName(), "1-Splash") << "the switch waits for the end of the frame";
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.scenes().activeSceneName(), "2-Main");
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 1);
    EXPECT_FALSE(splash);
    EXPECT_NE(engine.world().Find("menu"), nullptr);
    EXPECT_NE(engine.world().Find("keeper"), nullptr);
    engine.StepSeconds(1.0);
    EXPECT_EQ(fired, 1);
}

TEST_F(SceneTest, AsyncProgressStaysAtMostPointNineUntilActivation) {
    auto op = engine.scenes().LoadSceneAsync("2-Main");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    // While activation is held back, time alone must not finish the load, so two seconds still
    // leave the old scene active.
    engine.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.scenes().activeSceneName(), "1-Splash");
    op->allowSceneActivation = true;
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(engine.scenes().activeSceneName(), "2-Main");
}

TEST_F(SceneTest, UnknownSceneIsRefused) {
    EXPECT_FALSE(engine.scenes().LoadScene(7));
    EXPECT_FALSE(engine.scenes().LoadScene("MainMenu"));
    EXPECT_EQ(engine.scenes().LoadSceneAsync("MainMenu"), nullptr);
    // A frame is where an accepted switch would happen, so running one shows that no refused
    // request stayed queued.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.scenes().activeSceneName(), "1-Splash");
}

}  // namespace
