// One reset puts every static of the game back, so a second level scene (or the next test)
// starts as the first one did.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/object/reflection.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/random.h"
#include "engine/ui/button.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ad_controller.h"
#include "game/ads/ads_ids.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/rewards/plugin_call_backs_manager.h"
#include "game/core/run_state.h"
#include "game/core/singleton.h"
#include "game/economy/no_video_alert_dialog_manager.h"
#include "game/economy/purchaser.h"
#include "game/launcher/ball_launcher.h"
#include "game/launcher/gameplay_manager.h"
#include "game/play/environment_handler.h"
#include "game/play/filling_level_complete_bar.h"
#include "game/play/swipe/gesture_object.h"
#include "level_scene_fixture.h"

namespace {

using Json = engine::Json;

// The game's classes with statics the driver and the inspector can see (other tests list their own).
const std::vector<const engine::TypeInfo*>& gameStaticClasses() {
    // Built once, on the first call, so every pass over the fields meets the same classes in the
    // same order. A failed lookup is reported in the test that makes that first call; later calls
    // reuse the finished list without looking again.
    static const std::vector<const engine::TypeInfo*> classes = [] {
        std::vector<const engine::TypeInfo*> out;
        for (const char* name : {"MyConstants", "GameManager", "UI_Manager", "SoundManager", "AdConstants",
                                 "AppOpenAdManager", "GestureObject"}) {
            const engine::TypeInfo* type = engine::StaticRegistry::instance().find(name);
            EXPECT_NE(type, nullptr) << name << " lists no statics";
            // A name that was not found is left out, so the loops over this list can use each
            // pointer without a null check.
            if (type) out.push_back(type);
        }
        return out;
    }();
    return classes;
}

// Every such field, as "Class.field" -> value.
std::map<std::string, Json> reflectedStatics() {
    std::map<std::string, Json> out;
    // The fields are static, so get takes a null object. Each call reads them afresh and returns
    // its own map, which makes the result a snapshot: a test can take one, change the statics, and
    // compare the two.
    for (const engine::TypeInfo* type : gameStaticClasses())
        for (const engine::FieldInfo& field : type->fields) out[type->name + "." + field.name] = field.get(nullptr);
    return out;
}

// A different value of the same kind; null where the kind has none to offer.
Json otherValue(const std::string& kind, const Json& value) {
    // Each kind moves to a neighbour of its value: true becomes false, 3 becomes 4, 1.0 becomes
    // 1.5, and "a" becomes "a-dirty". An empty string becomes "-dirty", so it changes too.
    if (kind == "bool") return !value.get<bool>();
    if (kind == "int" || kind == "enum") return value.get<int>() + 1;
    if (kind == "float") return value.get<float>() + 0.5f;
    if (kind == "string") return value.get<std::string>() + "-dirty";
    return nullptr;
}

class RunStateTest : public LevelSceneFixture {};

TEST_F(RunStateTest, EveryReflectedStaticIsBackAfterAResetWhatEverSetIt) {
    loadLevel(MyConstants::kFactory, 0);
    // Taken while the level is loaded, because a reference cannot be made up the way a number can.
    // The values the level gave the reference fields are kept here and written back after the
    // reset.
    const std::map<std::string, Json> playing = reflectedStatics();
    game::ResetRunState();
    // The state after this first reset is the yardstick for the second one, so the test needs no
    // list of start values and takes in a new field as soon as its class's table has it.
    const std::map<std::string, Json> initial = reflectedStatics();
    ASSERT_FALSE(initial.empty());

    int dirtied = 0;
    for (const engine::TypeInfo* type : gameStaticClasses()) {
        for (const engine::FieldInfo& field : type->fields) {
            // A field without a setter is left as it is here, yet it still takes part in the last
            // comparison, since the snapshots hold every field.
            if (!field.set) continue;  // a key name
            const std::string name = type->name + "." + field.name;
            // References go back to what the level set; values to another of their kind.
            const Json dirty = field.kind == "ref" ? playing.at(name) : otherValue(field.kind, field.get(nullptr));
            // Null here means a reference the level itself left empty, or a kind otherValue has no
            // answer for. Neither would dirty anything, so neither is counted.
            if (dirty.is_null()) continue;
            field.set(nullptr, dirty);
            // Proves that the setter took effect. If the value had stayed at its start, the
            // comparison after the reset would pass without the reset having done anything.
            EXPECT_NE(field.get(nullptr), initial.at(name)) << name << " could not be dirtied";
            ++dirtied;
        }
    }
    // A floor on the fields really changed, so the test cannot pass by skipping nearly all of
    // them.
    EXPECT_GT(dirtied, 60);
    EXPECT_FALSE(reflectedStatics().at("GameManager.ins").is_null());

    game::ResetRunState();
    const std::map<std::string, Json> after = reflectedStatics();
    // Walks the yardstick, not the new snapshot, so a field that went missing makes at() throw
    // instead of passing unnoticed.
    for (const auto& [name, value] : initial) EXPECT_EQ(after.at(name), value) << name;
}

// The statics no table lists: the instances the level scene sets, and values of the services.
struct HiddenStatic {
    const char* name;
    std::function<void()> dirty;  // empty: the level scene sets it
    // True only in the reset state. A case that looks at two values counts as dirty when either
    // one is off, but as clean only when both are back.
    std::function<bool()> clean;
};

// ResetRunState cannot name this class, which lives in the unnamed namespace of a test. Its
// singleton state therefore has to be reached in a general way, not through a list of the game's
// classes.
class QuitOnce : public TovelAdmobOpenAds::Singleton<QuitOnce> {
    TT_COMPONENT(QuitOnce)
};

TEST_F(RunStateTest, StaticsOutsideTheTablesAreBackAfterAReset) {
    // The lambdas read the statics when they are called, not when the table is built, so the table
    // may stand before the level is loaded.
    const HiddenStatic cases[] = {
        {"GameManager::ins", nullptr, [] { return !GameManager::ins; }},
        {"FillingLevelCompleteBar::Instance", nullptr, [] { return !FillingLevelCompleteBar::Instance; }},
        {"EnvironmentHandler::instance", nullptr, [] { return !EnvironmentHandler::instance; }},
        {"UI_Manager::instance", nullptr, [] { return !UI_Manager::instance; }},
        {"SoundManager instance", nullptr, [] { return !SoundManager::instance; }},
        {"BallLauncher instance", nullptr, [] { return !BallLauncher::instance; }},
        {"GameplayManager instance", nullptr, [] { return !GameplayManager::instance; }},
        {"GestureObject", nullptr, [] { return !GestureObject::created && !GestureObject::host; }},
        {"the quitting flag", [] {
             // Creates the instance before raising the flag, so the reset has both to undo; the
             // check below looks at both.
             QuitOnce::Instance();
             QuitOnce::applicationIsQuitting = true;
         },
         [] { return !QuitOnce::applicationIsQuitting && !QuitOnce::_instance; }},
        {"Purchaser::OnProcessSuccessful", [] { Purchaser::OnProcessSuccessful = [] {}; },
         [] { return !Purchaser::OnProcessSuccessful; }},
        {"NoVideoAlertDialogManager::descriptionText", [] { NoVideoAlertDialogManager::descriptionText = "No video"; },
         [] { return NoVideoAlertDialogManager::descriptionText.empty(); }},
        {"PluginCallBacksManager::jsonStatus", [] { PluginCallBacksManager::jsonStatus = "{}"; },
         [] { return PluginCallBacksManager::jsonStatus.empty(); }},
        {"AdController hooks", [] { AdController::gaveRewardMethod.add([] {}); },
         [] { return !AdController::gaveRewardMethod.hasSubscribers(); }},
        {"AdsIds", [] { AdsIds::AppOpenAdTier1 = "other"; },
         [] { return AdsIds::RewardedAdUnitId.empty() && AdsIds::AppOpenAdTier1 == "tintoss-appopen-tier1"; }},
        {"AppOpenAdManager", [] { AppOpenAdManager::hasDisplayedFirstAd = true; },
         [] { return !AppOpenAdManager::hasDisplayedFirstAd; }},
    };
    loadLevel(MyConstants::kFactory, 0);
    for (const HiddenStatic& c : cases) {
        // An empty std::function throws when called, so the cases that rely on the level scene are
        // skipped here.
        if (c.dirty) c.dirty();
        // The check has to fail before the reset; one that already passed would say nothing about
        // the reset.
        EXPECT_FALSE(c.clean()) << c.name << " is not set before the reset";
    }
    game::ResetRunState();
    // One reset has to answer for all the cases together, so this loop runs only after each of
    // them was dirtied.
    for (const HiddenStatic& c : cases) EXPECT_TRUE(c.clean()) << c.name;
}

// What a player could tell apart: the statics, every object with its components, and the counts
// of the engine's services.
Json sceneState(engine::Engine& engine) {
    Json objects = Json::array();
    // The array keeps the order of the visit, so two loads are equal only if their objects also
    // come in the same order.
    engine.world().ForEachObject([&](engine::GameObject& o) {
        Json components = Json::array();
        for (const auto& c : o.components()) components.push_back(c->typeName() + (c->enabled() ? "" : " (off)"));
        // A handler bound a second time leaves the list of objects and components unchanged, so
        // the number of bindings is recorded as well.
        if (const auto* button = o.GetComponent<engine::ui::Button>())
            components.push_back("bindings " + std::to_string(button->onClick.bindingCount()));
        objects.push_back(
            {{"path", engine.world().PathOf(&o)}, {"active", o.activeSelf()}, {"components", components}});
    });
    Json statics = Json::object();
    for (const auto& [name, value] : reflectedStatics()) statics[name] = value;
    const auto* physics = engine::PhysicsWorld::of(engine);
    // Calls and coroutines still waiting from an earlier load belong to no entry in the object
    // list; the two scheduler counts bring them to light. Without a physics world its two counts
    // read 0.
    return {{"statics", statics},
            {"objects", objects},
            {"components", engine.world().componentCount()},
            {"bodies", physics ? physics->bodyCount() : 0},
            {"colliders", physics ? physics->colliderCount() : 0},
            {"scheduled", engine.scheduler().pendingCalls()},
            {"sequences", engine.scheduler().runningCoroutines()}};
}

TEST_F(RunStateTest, TheLevelSceneLoadedTwiceIsTheSameAsLoadedOnce) {
    // The same dice for both: the shelves and the weather are drawn at random.
    engine.random().seed(11);
    loadLevel(MyConstants::kFactory, 2);
    const Json once = sceneState(engine);
    engine.random().seed(11);
    // The test makes no reset of its own between the loads, so anything the first scene leaves
    // behind shows up in the second snapshot.
    loadLevel(MyConstants::kFactory, 2);
    const Json twice = sceneState(engine);

    EXPECT_EQ(twice["statics"], once["statics"]);
    for (const char* count : {"components", "bodies", "colliders", "scheduled", "sequences"})
        EXPECT_EQ(twice[count], once[count]) << count;
    const Json& a = once["objects"];
    const Json& b = twice["objects"];
    // The sizes must agree before the loop, which indexes both arrays by the length of the first.
    ASSERT_EQ(b.size(), a.size()) << "objects after one load: " << a.size() << ", after two: " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(b[i], a[i]) << "object " << i;
}

// Tests run in one process when run by hand: the second finds what the first left, clean.
TEST(RunStateBetweenTests, AnEarlierTestLeavesItDirty) {
    // Each value differs from what the next test expects, such as 5 against 1 for the level
    // counter. Neither test has a fixture, so the cleaning has to come from outside both.
    MyConstants::levelCounter = 5;
    MyConstants::environmentActive = MyConstants::kBeach;
    GameManager::currentLevelNumber = 9;
    GameManager::isStop = false;
    AdConstants::sawRewarded = true;
    GestureObject::created = true;
    SUCCEED();
}

// Has to stay below the test above: GoogleTest runs a suite in the order of definition unless told
// to shuffle. Run alone, it checks the values a fresh process starts with.
TEST(RunStateBetweenTests, TheNextTestFindsItClean) {
    EXPECT_EQ(MyConstants::levelCounter, 1);
    EXPECT_EQ(MyConstants::environmentActive, MyConstants::kFactory);
    EXPECT_EQ(GameManager::currentLevelNumber, 0);
    EXPECT_TRUE(GameManager::isStop);
    EXPECT_FALSE(AdConstants::sawRewarded);
    EXPECT_FALSE(GestureObject::created);
}

}  // namespace
