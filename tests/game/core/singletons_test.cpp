/*
 * Exercises three ways to keep one instance of a component, with one small class for each base
 * template. The fixture registers two scenes and loads the first, so a switch to the second shows
 * which instances die with their scene and which live on. The instance handles and the quitting
 * flag are statics of the classes, while the engine is rebuilt for each test, so the tests depend
 * on those statics being reset in between. Log checks take a mark first and then look only at
 * lines written after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene_manager.h"
#include "game/core/dependency_injection.h"
#include "game/core/generic_singleton_class.h"
#include "game/core/singleton.h"

namespace {

class Local : public DependencyInjection<Local> {
    TT_COMPONENT(Local)
};

class Lasting : public GenericSingletonClass<Lasting> {
    TT_COMPONENT(Lasting)
public:
    int value = 0;
};

class Locked : public TovelAdmobOpenAds::Singleton<Locked> {
    TT_COMPONENT(Locked)
};

// Compares the whole text of a line, not a part of it. Callers take the mark just before the
// action, so an equal message from an earlier step cannot satisfy the check or spoil it.
bool logged(std::size_t since, const std::string& text) {
    for (const auto& line : engine::Log::since(since))
        if (line.text == text) return true;
    return false;
}

class SingletonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.scenes().Register(0, "A", nullptr);
        engine.scenes().Register(1, "B", nullptr);
        engine.scenes().LoadSceneNow(0);
    }
    void switchScene(int index) {
        // The load is only requested here; the frame stepped next is what lets it happen before
        // the test looks at the result.
        engine.scenes().LoadScene(index);
        engine.StepFrames(1);
    }
    engine::Engine engine;
};

TEST_F(SingletonsTest, InstanceCreatesOneNamedAfterTheClassThenReturnsIt) {
    Local* first = Local::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "Local");
    EXPECT_EQ(Local::Instance(), first);
    // Counting the components shows that the second call found the first object and did not
    // quietly add another.
    EXPECT_EQ(engine.world().FindObjectsOfType<Local>().size(), 1u);
}

TEST_F(SingletonsTest, SceneLocalInstanceKeepsTheFirstAndIsReplacedAfterALoad) {
    Local* first = engine.world().CreateObject("one")->AddComponent<Local>();
    engine.world().CreateObject("two")->AddComponent<Local>();
    EXPECT_EQ(Local::Instance(), first) << "a second component is not the instance";
    switchScene(1);
    // The handle turns false once its object is gone. The raw pointer first dangles from here on,
    // so it is not used again.
    EXPECT_FALSE(Local::instance) << "it died with its scene";
    Local* fresh = Local::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject()->name(), "Local");
}

TEST_F(SingletonsTest, PersistentInstanceSurvivesLoadsAndALaterCopyDestroysItself) {
    Lasting* first = engine.world().CreateObject("ads")->AddComponent<Lasting>();
    first->value = 7;
    switchScene(1);
    ASSERT_TRUE(Lasting::instance);
    EXPECT_EQ(Lasting::instance->value, 7);
    engine::GameObject* again = engine.world().CreateObject("ads again");
    again->AddComponent<Lasting>();
    // The copy goes at the frame step, not inside AddComponent, and it takes its whole game object
    // with it, which is why the lookup by name finds nothing.
    engine.StepFrames(1);
    EXPECT_EQ(engine.world().Find("ads again"), nullptr);
    EXPECT_EQ(Lasting::Instance(), first);
}

TEST_F(SingletonsTest, LockedSingletonCreatesAPersistentTildeObjectOnce) {
    const std::size_t mark = engine::Log::count();
    Locked* made = Locked::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "~Locked");
    switchScene(1);
    EXPECT_EQ(Locked::Instance(), made);
    // The message belongs to an instance found in the world. Neither call may log it: the first
    // creates the object and the second returns the one already held.
    EXPECT_FALSE(logged(mark, "[Singleton] Using instance already created: ~Locked"));
}

TEST_F(SingletonsTest, LockedSingletonReportsWhatItFinds) {
    engine.world().CreateObject("placed")->AddComponent<Locked>();
    std::size_t mark = engine::Log::count();
    EXPECT_EQ(Locked::Instance()->gameObject()->name(), "placed");
    EXPECT_TRUE(logged(mark, "[Singleton] Using instance already created: placed"));

    // Dropping the held handle makes the next call search the world again, where two components
    // now exist. It reports the surplus but still returns the earlier one.
    Locked::_instance.reset();
    engine.world().CreateObject("second")->AddComponent<Locked>();
    mark = engine::Log::count();
    EXPECT_EQ(Locked::Instance()->gameObject()->name(), "placed") << "the found one stays";
    EXPECT_TRUE(logged(mark,
                       "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                       "Reopenning the scene might fix it."));
}

TEST_F(SingletonsTest, LockedSingletonIsNotMadeAgainOnceDestroyed) {
    Locked* made = Locked::Instance();
    engine::Destroy(made->gameObject());
    engine.StepFrames(1);
    // Destroying the instance sets this flag even though the engine keeps running, and from then
    // on Instance returns null instead of making a new object.
    EXPECT_TRUE(Locked::applicationIsQuitting);
    const std::size_t mark = engine::Log::count();
    EXPECT_EQ(Locked::Instance(), nullptr);
    EXPECT_TRUE(logged(mark,
                       "[Singleton] Instance 'Locked' already destroyed on application quit. Won't create again - "
                       "returning null."));
    EXPECT_EQ(engine.world().FindObjectOfType<Locked>(), nullptr);
}

}  // namespace
