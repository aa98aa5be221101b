/*
 * Calls a method on a component found by type name, both given as strings. callOnFirst first
 * checks the pair against a fixed table, then finds a component in the current world and invokes
 * the method through its reflected type information. The result tells the caller whether the call
 * went through.
 */
#include "game/play/reflected_call.h"

#include "engine/log/log.h"
#include "engine/object/component.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"

namespace game::play {
namespace {

// A new call by name needs its pair added here, or callOnFirst refuses it.
constexpr TypeCall kTypeCalls[] = {
    {"levelFailed", "SkipLevelButton"},
    {"LevelComplete", "CancelInvokeFunction"},
    {"AudioMobManager", "RequestAndPlayAudioMobAd"},
    {"TovelAnalysisManager", "AdAnalysis"},
    {"Startobject", "soundRemoteFunc"},
    {"Startobject", "MultiplayerPanelShow"},
    {"Startobject", "ShowSpinner"},
    {"Startobject", "ShowScratcher"},
    {"Startobject", "ShowLeaderBoard"},
    {"LevelManager", "StartGame"},
    {"GameManager", "TutorialOkButtonPressed"},
    {"GameManager", "HomeButtonPressedOnDailyLevel"},
    {"GameplayManager", "NextButtonPressed"},
    {"GameplayManager", "RestartButtonPressed"},
};

// Both names must match exactly, including case: "levelFailed" and "LevelComplete" begin
// differently.
bool declared(const std::string& typeName, const std::string& method) {
    for (const TypeCall& call : kTypeCalls)
        if (call.type == typeName && call.method == method) return true;
    return false;
}

}  // namespace

std::span<const TypeCall> TypeCalls() { return kTypeCalls; }

bool callOnFirst(const std::string& typeName, const std::string& method, const nlohmann::json& arguments) {
    if (!declared(typeName, method)) {
        // Only an unlisted pair is logged as an error; a missing engine, component or method
        // returns false quietly.
        engine::Log::error("call by type name " + typeName + "." + method + " is not in the list the wiring check proves");
        return false;
    }
    engine::Engine* engine = engine::Engine::current();
    if (!engine) return false;
    const auto found = engine->world().FindComponentsByTypeName(typeName, false);
    if (found.empty()) return false;
    // When several components match, just the first one found gets the call.
    engine::Component* component = found.front();
    const engine::MethodInfo* info = component->typeInfo().method(method);
    if (!info) return false;
    // A standard exception from the call, such as one for arguments that do not fit, becomes a
    // warning and false instead of reaching the caller.
    try {
        info->invoke(component, arguments);
    } catch (const std::exception& e) {
        engine::Log::warning(typeName + "." + method + " failed: " + e.what());
        return false;
    }
    return true;
}

}  // namespace game::play
