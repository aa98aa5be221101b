/*
 * Checks that a reward name, stored in MyConstants::whichReward and announced through the ad
 * controller's gaveRewardMethod hook, ends in one call on the right method of the right object.
 * Fake components append their calls to one shared log. A table pairs the names with the expected
 * call and the place of the target: in the world, under a registered panel or on the selected
 * object. Other tests call DispatchReward directly for unknown names and missing targets, and one
 * goes through a rewarded video. The log and the hook are static and must be cleared between
 * worlds.
 */
#include "engine/object/reflector.h"
#include "game/rewards/plugin_call_backs_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/rewards/reward_targets.h"
#include "game/core/my_constants.h"
#include "game/core/ui_manager.h"
#include "tests/game/ads/ads_fixture.h"

// Stand-ins for the features that grant rewards, under the type names the dispatcher looks up.
// Each call is recorded as "Type.method@object".
namespace fakes {

// One log for all fakes, kept for the life of the process, so it is cleared before each test and
// each table case. Calls stand in it in the order they were made.
std::vector<std::string>& calls() {
    static std::vector<std::string> log;
    return log;
}

// Defines a method that records itself. TT_FAKE_CALL(GameManager, Revive) on an object named
// "target" adds "GameManager.Revive@target", so a check can tell a wrong method from a wrong
// object.
#define TT_FAKE_CALL(Type, fn) \
    void fn() { calls().push_back(std::string(#Type "." #fn "@") + objectName()); }

class GameManager : public engine::Component {
    TT_COMPONENT(GameManager)
public:
    TT_FAKE_CALL(GameManager, Revive)
    TT_FAKE_CALL(GameManager, GaveBonusLevelRewardToUser)
    TT_FAKE_CALL(GameManager, GaveSkipButtonRewardToUser)
    static void reflect(engine::Reflector<GameManager>& r) {
        // The names are registered as text next to the methods, so a caller that knows just the
        // type and method name can reach them.
        r.method("Revive", &GameManager::Revive)
            .method("GaveBonusLevelRewardToUser", &GameManager::GaveBonusLevelRewardToUser)
            .method("GaveSkipButtonRewardToUser", &GameManager::GaveSkipButtonRewardToUser);
    }
};

// A complete fake for a type with one reward method, registered under that method's own name. The
// closing semicolon is part of the macro, so the uses below have none.
#define TT_FAKE_TARGET(Type, fn)                                                  \
    class Type : public engine::Component {                                       \
        TT_COMPONENT(Type)                                                        \
    public:                                                                       \
        TT_FAKE_CALL(Type, fn)                                                    \
        static void reflect(engine::Reflector<Type>& r) { r.method(#fn, &Type::fn); } \
    };

TT_FAKE_TARGET(WorldRankScreen, GaveRewardToUser)
TT_FAKE_TARGET(FortuneWheelManager, GaveRewardToUser)
TT_FAKE_TARGET(RewardedAdCounter, GaveRewardToUser)
TT_FAKE_TARGET(ItemSelectionMultiplayer, RewardToUser)
TT_FAKE_TARGET(ScratchSystemHandler, GaveRewardToUser)
TT_FAKE_TARGET(MultiplayerUIManager, GaveRewardToUser)
TT_FAKE_TARGET(ItemDetail, GaveReward)
TT_FAKE_TARGET(DailyRewardsInterface, GaveReward)
TT_FAKE_TARGET(RandomThroughableItemUIManager, GaveRewardToUser)
TT_FAKE_TARGET(GetFreeCoins, GaveReward)
TT_FAKE_TARGET(LevelManager, GaveReward)

// The shop tells its two rewards apart by the reward name.
class ItemSelectionManager : public engine::Component {
    TT_COMPONENT(ItemSelectionManager)
public:
    // UnlockBallRandom and FreeCoins both end in this one method, so the record carries the reward
    // name as well, as in "ItemSelectionManager.GaveReward(FreeCoins)@target".
    void GaveReward() { calls().push_back("ItemSelectionManager.GaveReward(" + MyConstants::whichReward + ")@" + objectName()); }
    static void reflect(engine::Reflector<ItemSelectionManager>& r) { r.method("GaveReward", &ItemSelectionManager::GaveReward); }
};

class LevelComplete : public engine::Component {
    TT_COMPONENT(LevelComplete)
public:
    TT_FAKE_CALL(LevelComplete, GaveRewardToUser)
    TT_FAKE_CALL(LevelComplete, GaveNewBallAsRewardToUser)
    static void reflect(engine::Reflector<LevelComplete>& r) {
        r.method("GaveRewardToUser", &LevelComplete::GaveRewardToUser)
            .method("GaveNewBallAsRewardToUser", &LevelComplete::GaveNewBallAsRewardToUser);
    }
};

class BallPowerPanel : public engine::Component {
    TT_COMPONENT(BallPowerPanel)
public:
    TT_FAKE_CALL(BallPowerPanel, gaveRewardPower)
    TT_FAKE_CALL(BallPowerPanel, gaveRewardMass)
    TT_FAKE_CALL(BallPowerPanel, gaveRewardExtraBalls)
    static void reflect(engine::Reflector<BallPowerPanel>& r) {
        r.method("gaveRewardPower", &BallPowerPanel::gaveRewardPower)
            .method("gaveRewardMass", &BallPowerPanel::gaveRewardMass)
            .method("gaveRewardExtraBalls", &BallPowerPanel::gaveRewardExtraBalls);
    }
};

}  // namespace fakes

namespace {

using ads_test::AdsFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Where a target has to be to receive its reward: anywhere in the world, below the object of a
// registered panel, or on the object currently selected in MyConstants.
enum class Where { Root, Panel, Selected };

// One row of the table. The panel name matters for Where::Panel alone and stays empty otherwise.
struct DispatchCase {
    const char* reward;
    const char* expectedCall;  // "Type.method" (the object is always "target")
    Where where;
    const char* panel = "";
};

// Drops the pointer that AddComponent returns, so that addFake, itself void, can leave with a
// plain return of this call.
template <class Fake>
void addTo(engine::GameObject& object) {
    object.AddComponent<Fake>();
}

// Gives each test a panel registry, a listening dispatcher and an empty call log. Tests add the
// fakes they need, since a missing target is a case of its own.
class RewardDispatchTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        fakes::calls().clear();
        registry = engine.world().CreateObject("Registry")->AddComponent<UI_Manager>();
        // The order counts: one test erases the entry at index 4 and expects it to be
        // "BallPowerPanel".
        for (const char* name : {"leaderboard_popup", "episode_selection", "FreeCoinsPanel", "level_selection",
                                 "BallPowerPanel"}) {
            engine::GameObject* panel = engine.world().CreateObject(std::string("Panel_") + name, registry->gameObject());
            registry->popupInfos.push_back({name, panel});
        }
        // The object is active, so the dispatcher listens to the reward hook from here on.
        callbacks = engine.world().CreateObject("AdObject")->AddComponent<PluginCallBacksManager>();
    }

    // Turns the type name of a table row into a fake on the given object. The using directive
    // stays inside the function, so the fakes' names do not spread over the rest of the tests. An
    // unknown name fails the test instead of leaving the target empty.
    void addFake(const std::string& type, engine::GameObject& object) {
        using namespace fakes;
        if (type == "GameManager") return addTo<GameManager>(object);
        if (type == "WorldRankScreen") return addTo<WorldRankScreen>(object);
        if (type == "FortuneWheelManager") return addTo<FortuneWheelManager>(object);
        if (type == "RewardedAdCounter") return addTo<RewardedAdCounter>(object);
        if (type == "ItemSelectionMultiplayer") return addTo<ItemSelectionMultiplayer>(object);
        if (type == "ScratchSystemHandler") return addTo<ScratchSystemHandler>(object);
        if (type == "MultiplayerUIManager") return addTo<MultiplayerUIManager>(object);
        if (type == "ItemDetail") return addTo<ItemDetail>(object);
        if (type == "DailyRewardsInterface") return addTo<DailyRewardsInterface>(object);
        if (type == "RandomThroughableItemUIManager") return addTo<RandomThroughableItemUIManager>(object);
        if (type == "GetFreeCoins") return addTo<GetFreeCoins>(object);
        if (type == "LevelManager") return addTo<LevelManager>(object);
        if (type == "ItemSelectionManager") return addTo<ItemSelectionManager>(object);
        if (type == "LevelComplete") return addTo<LevelComplete>(object);
        if (type == "BallPowerPanel") return addTo<BallPowerPanel>(object);
        FAIL() << "no fake for " << type;
    }

    void grant(const std::string& reward) {
        // The hook carries no argument; the dispatcher reads the name from here, so it has to be
        // stored before the call.
        MyConstants::whichReward = reward;
        AdController::gaveRewardMethod.invoke();
    }

    UI_Manager* registry = nullptr;
    PluginCallBacksManager* callbacks = nullptr;
};

// The rows stand in the same order as RewardTargets(), which another test compares with this list
// element by element. A new reward needs a row at the matching position.
const DispatchCase kCases[] = {
    {"Revive", "GameManager.Revive", Where::Root},
    {"DoubleRank", "WorldRankScreen.GaveRewardToUser", Where::Panel, "leaderboard_popup"},
    {"FreeSpin", "FortuneWheelManager.GaveRewardToUser", Where::Root},
    {"ModeUnlock", "RewardedAdCounter.GaveRewardToUser", Where::Panel, "episode_selection"},
    {"GetMultiplayerBall", "ItemSelectionMultiplayer.RewardToUser", Where::Root},
    {"FreeScratcher", "ScratchSystemHandler.GaveRewardToUser", Where::Root},
    {"FreeCoinsMultiplayer", "MultiplayerUIManager.GaveRewardToUser", Where::Root},
    {"UnlockBall", "ItemDetail.GaveReward", Where::Selected},
    {"BonusLevel", "GameManager.GaveBonusLevelRewardToUser", Where::Root},
    {"NextDayReward", "DailyRewardsInterface.GaveReward", Where::Root},
    {"SkipLevel", "GameManager.GaveSkipButtonRewardToUser", Where::Root},
    {"GetRandomItem", "RandomThroughableItemUIManager.GaveRewardToUser", Where::Root},
    {"UnlockBallRandom", "ItemSelectionManager.GaveReward(UnlockBallRandom)", Where::Root},
    {"FreeCoins", "ItemSelectionManager.GaveReward(FreeCoins)", Where::Root},
    {"DoubleCoins", "LevelComplete.GaveRewardToUser", Where::Root},
    {"GetBall", "LevelComplete.GaveNewBallAsRewardToUser", Where::Root},
    {"FreeCoinsHeader", "GetFreeCoins.GaveReward", Where::Panel, "FreeCoinsPanel"},
    {"UnlockNextLevel", "LevelManager.GaveReward", Where::Panel, "level_selection"},
    {"Force", "BallPowerPanel.gaveRewardPower", Where::Panel, "BallPowerPanel"},
    {"Mass", "BallPowerPanel.gaveRewardMass", Where::Panel, "BallPowerPanel"},
    {"ExtraBalls", "BallPowerPanel.gaveRewardExtraBalls", Where::Panel, "BallPowerPanel"},
};

// Cuts at the first dot: "GameManager.Revive" gives "GameManager", and the reward name in
// parentheses after ItemSelectionManager.GaveReward falls away too.
std::string typeOf(const char* call) {
    const std::string s(call);
    return s.substr(0, s.find('.'));
}

TEST_F(RewardDispatchTest, EachRewardNameCallsItsOwnTargetOnce) {
    for (const DispatchCase& c : kCases) {
        SCOPED_TRACE(c.reward);
        engine::Engine run;  // a fresh world per case: only this case's target exists
        // The dispatcher made in SetUp still listens to the static hook. Without this a grant
        // would also reach the fixture's own world.
        AdController::ResetHooks();
        // A selection left by an earlier case would point into a world that is already gone.
        MyConstants::currentSelectedGameobject.reset();
        UI_Manager* cases = run.world().CreateObject("Registry")->AddComponent<UI_Manager>();
        for (const char* name : {"leaderboard_popup", "episode_selection", "FreeCoinsPanel", "level_selection",
                                 "BallPowerPanel"}) {
            cases->popupInfos.push_back({name, run.world().CreateObject(std::string("Panel_") + name, cases->gameObject())});
        }
        registry = cases;
        // Created after the hooks were reset, or its own subscription would be lost with the old
        // one.
        run.world().CreateObject("AdObject")->AddComponent<PluginCallBacksManager>();
        fakes::calls().clear();

        // A decoy of the same type outside the right place, then the target where it belongs.
        engine::GameObject* decoy = nullptr;
        engine::GameObject* target = nullptr;
        // The decoy is created first and gets the same fake, so a search that takes the first
        // component of the type would find it and fail the check. Root cases have no decoy, as any
        // place is right for them.
        if (c.where == Where::Panel) {
            decoy = run.world().CreateObject("decoy");
            // The registered panel object becomes the parent, so the target lies below it and not
            // on it.
            target = run.world().CreateObject("target", cases->GetPopupStatus(c.panel));
        } else if (c.where == Where::Selected) {
            decoy = run.world().CreateObject("decoy");
            target = run.world().CreateObject("target");
            MyConstants::currentSelectedGameobject = target;
        } else {
            target = run.world().CreateObject("target");
        }
        if (decoy) addFake(typeOf(c.expectedCall), *decoy);
        addFake(typeOf(c.expectedCall), *target);

        const std::size_t mark = engine::Log::count();
        grant(c.reward);
        // Matches the whole log, so a second call or one on the decoy fails as well as a missing
        // one.
        EXPECT_THAT(fakes::calls(), ElementsAre(std::string(c.expectedCall) + "@target"));
        // This reward also writes a line of its own, which must come first after the mark.
        if (std::string(c.reward) == "DoubleRank") {
            const auto lines = engine::Log::since(mark);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.front().text, "Rank double reward");
        }
    }
    // The last registry went with its engine at the end of the loop body, so the member must not
    // keep pointing at it.
    registry = nullptr;
}

// Comparing whole lists catches a reward without a case, a case without a reward, a duplicate and
// a changed order.
TEST_F(RewardDispatchTest, TheTableListsEveryRewardNameOnce) {
    std::vector<std::string> names;
    for (const RewardTarget& t : RewardTargets()) names.emplace_back(t.reward);
    std::vector<std::string> expected;
    for (const DispatchCase& c : kCases) expected.emplace_back(c.reward);
    EXPECT_EQ(names, expected);
}

TEST_F(RewardDispatchTest, NamesOutsideTheTableGrantNothing) {
    // Both targets exist, so a looser match would show: "revive" and "Revive " would reach the
    // first and "FreeSpins" the second. Names have to match exactly, including case and spaces.
    engine::GameObject* target = engine.world().CreateObject("target");
    addFake("GameManager", *target);
    addFake("FortuneWheelManager", *target);
    for (const char* name : {"", "revive", "Revive ", "FreeSpins", "Unknown"}) {
        SCOPED_TRACE(name);
        grant(name);
        // The hook gives no result, so the direct call is made as well to see the refusal.
        EXPECT_FALSE(DispatchReward(name, engine.world()));
    }
    EXPECT_THAT(fakes::calls(), IsEmpty());
}

TEST_F(RewardDispatchTest, ATargetThatCannotBeFoundGrantsNothing) {
    // Targets of the right type but in the wrong place, or inactive where only active ones count.
    engine::GameObject* elsewhere = engine.world().CreateObject("elsewhere");
    // The rank screen is not below leaderboard_popup, and the item detail is on an object that is
    // not selected.
    addFake("WorldRankScreen", *elsewhere);
    addFake("ItemDetail", *elsewhere);
    engine::GameObject* hidden = engine.world().CreateObject("hidden");
    addFake("LevelComplete", *hidden);
    hidden->SetActive(false);
    // Force now has no panel to search in. Revive, FreeSpin and NextDayReward fail for a simpler
    // reason: no component of their type was added.
    registry->popupInfos.erase(registry->popupInfos.begin() + 4);  // no "BallPowerPanel" entry

    for (const char* name : {"DoubleRank", "UnlockBall", "DoubleCoins", "Force", "Revive", "FreeSpin", "NextDayReward"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DispatchReward(name, engine.world()));
    }
    EXPECT_THAT(fakes::calls(), IsEmpty());
}

TEST_F(RewardDispatchTest, AnAbsentSceneSingletonIsMadeToGrantItsReward) {
    // No fake is added here, so the dispatch has to create the component itself and then grant
    // through it.
    EXPECT_TRUE(engine.world().FindComponentsByTypeName("RandomThroughableItemUIManager", true).empty());
    EXPECT_TRUE(DispatchReward("GetRandomItem", engine.world()));
    EXPECT_EQ(engine.world().FindComponentsByTypeName("RandomThroughableItemUIManager", true).size(), 1u);
    // The fallback of -1 tells a preference that was never written from the expected 100.
    EXPECT_EQ(engine.prefs().GetInt(MyConstants::freeItemRThroughablePref, -1), 100);
}

TEST_F(RewardDispatchTest, OnlyAnEnabledDispatcherListens) {
    engine::GameObject* target = engine.world().CreateObject("target");
    addFake("FortuneWheelManager", *target);
    // Deactivating the object ends its listening, so the same grant with the same target goes
    // nowhere. After reactivation exactly one call is expected, which also rules out a double
    // subscription.
    callbacks->gameObject()->SetActive(false);
    grant("FreeSpin");
    EXPECT_THAT(fakes::calls(), IsEmpty());
    callbacks->gameObject()->SetActive(true);
    grant("FreeSpin");
    EXPECT_THAT(fakes::calls(), ElementsAre("FortuneWheelManager.GaveRewardToUser@target"));
}

TEST_F(RewardDispatchTest, ADismissedVideoGrantsThroughTheControllerOnlyWhenWatched) {
    engine::GameObject* target = engine.world().CreateObject("target");
    addFake("FortuneWheelManager", *target);
    // The dispatcher from SetUp sits on another object than this controller; the two are connected
    // through the static hook alone.
    AdController& controller = startedController();
    step(1.5);
    // The reward name and the state are set once, before the first video, and serve the second one
    // too.
    MyConstants::whichReward = "FreeSpin";
    AdConstants::currentState = AdConstants::OnRewarded;
    controller.ShowAd(AdController::REWARDED);
    step(0.2);
    // Closed without being watched to the end, so the log has to stay empty.
    sdk().finishShowing(false);
    step(0.2);
    EXPECT_THAT(fakes::calls(), IsEmpty());

    // Well over the 0.5 s load latency, so another rewarded ad is ready for the second attempt.
    step(2.5);
    controller.ShowAd(AdController::REWARDED);
    step(0.2);
    sdk().finishShowing(true);
    step(0.2);
    EXPECT_THAT(fakes::calls(), ElementsAre("FortuneWheelManager.GaveRewardToUser@target"));
}

}  // namespace
