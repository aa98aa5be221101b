/*
 * Turns a reward name into a call on the component that grants it. A fixed table maps the name to
 * a component type, a method and a way of looking the component up. DispatchReward finds the row,
 * locates the component in the given world and invokes the method through reflection. A step that
 * finds nothing ends the grant with a log entry and false.
 */
#include "game/rewards/reward_targets.h"

#include <array>
#include <exception>
#include <functional>
#include <map>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "game/core/my_constants.h"
#include "game/core/panel_names.h"
#include "game/core/ui_manager.h"
#include "game/economy/item_selection_manager.h"
#include "game/launcher/random_throughable_item_ui_manager.h"

namespace {

using L = RewardLookup;

// A row gives reward, component type, method and lookup, then a panel name for Panel rows and an
// optional line to log before the grant. Types and methods are plain strings that the compiler
// does not check against the classes, so a mismatch shows up as a log entry at run time.
constexpr std::array kTargets = {
    RewardTarget{"Revive", "GameManager", "Revive", L::Instance},
    RewardTarget{"DoubleRank", "WorldRankScreen", "GaveRewardToUser", L::Panel, panels::kLeaderboardPopup,
                 "Rank double reward"},
    RewardTarget{"FreeSpin", "FortuneWheelManager", "GaveRewardToUser", L::Instance},
    RewardTarget{"ModeUnlock", "RewardedAdCounter", "GaveRewardToUser", L::Panel, panels::kEpisodeSelection},
    RewardTarget{"GetMultiplayerBall", "ItemSelectionMultiplayer", "RewardToUser", L::FirstInScenes},
    RewardTarget{"FreeScratcher", "ScratchSystemHandler", "GaveRewardToUser", L::Instance},
    RewardTarget{"FreeCoinsMultiplayer", "MultiplayerUIManager", "GaveRewardToUser", L::Instance},
    RewardTarget{"UnlockBall", "ItemDetail", "GaveReward", L::SelectedObject},
    RewardTarget{"BonusLevel", "GameManager", "GaveBonusLevelRewardToUser", L::Instance},
    RewardTarget{"NextDayReward", "DailyRewardsInterface", "GaveReward", L::Instance},
    RewardTarget{"SkipLevel", "GameManager", "GaveSkipButtonRewardToUser", L::Instance},
    RewardTarget{"GetRandomItem", "RandomThroughableItemUIManager", "GaveRewardToUser", L::Singleton},
    RewardTarget{"UnlockBallRandom", "ItemSelectionManager", "GaveReward", L::Singleton},
    RewardTarget{"FreeCoins", "ItemSelectionManager", "GaveReward", L::Singleton},
    RewardTarget{"DoubleCoins", "LevelComplete", "GaveRewardToUser", L::FirstInScenes},
    RewardTarget{"GetBall", "LevelComplete", "GaveNewBallAsRewardToUser", L::FirstInScenes},
    RewardTarget{"FreeCoinsHeader", "GetFreeCoins", "GaveReward", L::Panel, panels::kFreeCoinsPanel},
    RewardTarget{"UnlockNextLevel", "LevelManager", "GaveReward", L::Panel, panels::kLevelSelection},
    RewardTarget{"Force", "BallPowerPanel", "gaveRewardPower", L::Panel, panels::kBallPowerPanel},
    RewardTarget{"Mass", "BallPowerPanel", "gaveRewardMass", L::Panel, panels::kBallPowerPanel},
    RewardTarget{"ExtraBalls", "BallPowerPanel", "gaveRewardExtraBalls", L::Panel, panels::kBallPowerPanel},
};

// Scene singletons that are made on first use, by type name.
const std::map<std::string_view, std::function<engine::Component*()>>& singletonMakers() {
    // A Singleton row whose type has no entry here can still use an existing component but cannot
    // have one made.
    static const std::map<std::string_view, std::function<engine::Component*()>> makers = {
        {"ItemSelectionManager", [] { return static_cast<engine::Component*>(ItemSelectionManager::Instance()); }},
        {"RandomThroughableItemUIManager",
         [] { return static_cast<engine::Component*>(RandomThroughableItemUIManager::Instance()); }},
    };
    return makers;
}

engine::Component* firstOfType(engine::World& world, std::string_view type, bool includeInactive) {
    const auto found = world.FindComponentsByTypeName(std::string(type), includeInactive);
    return found.empty() ? nullptr : found.front();
}

// The component on the object or, failing that, on the first of its descendants that has one.
engine::Component* onObjectOrBelow(const engine::GameObject& object, std::string_view type) {
    // The search goes depth first: the object itself, then the whole subtree of the first child
    // before the second child.
    if (engine::Component* c = object.GetComponentByTypeName(std::string(type))) return c;
    for (const auto& child : object.children()) {
        if (engine::Component* c = onObjectOrBelow(*child, type)) return c;
    }
    return nullptr;
}

}  // namespace

std::span<const RewardTarget> RewardTargets() { return kTargets; }

// The comparison is exact, so FreeCoins and FreeCoinsHeader lead to different rows and a change of
// case matches nothing. The pointer refers to the static table and needs no release.
const RewardTarget* FindRewardTarget(std::string_view reward) {
    for (const RewardTarget& target : kTargets)
        if (target.reward == reward) return &target;
    return nullptr;
}

engine::Component* LocateRewardTarget(const RewardTarget& target, engine::World& world) {
    switch (target.lookup) {
        // Inactive components count here, so a feature on a closed panel can still receive its
        // reward.
        case L::Instance: return firstOfType(world, target.component, true);
        // Inactive components are passed over, so a LevelComplete that is not showing gets
        // nothing.
        case L::FirstInScenes: return firstOfType(world, target.component, false);
        case L::Panel: {
            const engine::GameObject* panel = UI_Manager::Find(std::string(target.panel));
            return panel ? onObjectOrBelow(*panel, target.component) : nullptr;
        }
        case L::SelectedObject: {
            // The component must sit on the selected object itself; its children are not searched.
            const engine::GameObject* selected = MyConstants::currentSelectedGameobject.get();
            return selected ? selected->GetComponentByTypeName(std::string(target.component)) : nullptr;
        }
        case L::Singleton: {
            // An existing component wins, even an inactive one, so the maker runs just when the
            // world has none.
            if (engine::Component* existing = firstOfType(world, target.component, true)) return existing;
            const auto& makers = singletonMakers();
            const auto maker = makers.find(target.component);
            return maker == makers.end() ? nullptr : maker->second();
        }
    }
    return nullptr;
}

// For DoubleRank this logs the row's line, finds WorldRankScreen on or below its panel and calls
// GaveRewardToUser. True means the method returned normally, not that it gave something: that one
// returns early once a climb has started.
bool DispatchReward(const std::string& reward, engine::World& world) {
    const RewardTarget* target = FindRewardTarget(reward);
    if (!target) {
        engine::Log::info("Reward '" + reward + "' is not one the game grants; nothing given");
        return false;
    }
    if (!target->logFirst.empty()) engine::Log::info(std::string(target->logFirst));
    engine::Component* component = LocateRewardTarget(*target, world);
    const std::string where = std::string(target->component) + "." + std::string(target->method);
    if (!component) {
        engine::Log::info("Reward '" + reward + "': no " + std::string(target->component) + " to grant it; nothing given");
        return false;
    }
    const engine::MethodInfo* method = component->typeInfo().method(std::string(target->method));
    // The call below passes an empty argument list, so a method that expects arguments is refused
    // here.
    if (!method || !method->argKinds.empty()) {
        engine::Log::warning("Reward '" + reward + "': " + where + " cannot be called; nothing given");
        return false;
    }
    try {
        // A standard exception from the feature ends here and does not reach the ad hook that
        // asked for the grant. Whatever the method changed before throwing stays changed.
        method->invoke(component, engine::Json::array());
    } catch (const std::exception& e) {
        engine::Log::error("Reward '" + reward + "': " + where + " failed: " + e.what());
        return false;
    }
    return true;
}
