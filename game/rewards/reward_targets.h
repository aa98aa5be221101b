#pragma once
// Which operation grants each reward name, and how its component is found when the video closes.
// Targets are reached by their reflected type and method names, so a feature that is not in
// the game (or not in the loaded scenes) simply grants nothing.
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Component;
class World;
}  // namespace engine

enum class RewardLookup {
    Instance,        // the feature's static instance: the one component of that type
    Panel,           // the component on a panel of the registry
    FirstInScenes,   // the first active component of that type in the loaded scenes
    SelectedObject,  // the component on MyConstants::currentSelectedGameobject
    Singleton,       // the scene singleton, created when there is none
};

struct RewardTarget {
    std::string_view reward;
    std::string_view component;
    std::string_view method;
    RewardLookup lookup;
    std::string_view panel = {};
    std::string_view logFirst = {};
};

// Compared in this order, exactly; the first match wins.
std::span<const RewardTarget> RewardTargets();
const RewardTarget* FindRewardTarget(std::string_view reward);
// The component that grants the reward now, or null.
engine::Component* LocateRewardTarget(const RewardTarget& target, engine::World& world);
// Grants the reward named; false when the name is unknown or its target cannot be reached.
bool DispatchReward(const std::string& reward, engine::World& world);
