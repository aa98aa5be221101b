/*
 * Turns type, field and method names into calls through the engine's reflection data. Calls by
 * type name must first match the table below, then go to the first active component found; calls
 * on a given component or a static class skip the table. All the calls end in one helper that
 * turns a standard exception into a logged warning and a false result.
 */
#include "game/core/reflected_call.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/object/component.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"

namespace game::core {

namespace {

// Both names of a pair must match exactly. A new callOnFirst call needs its pair here, or it is
// refused even when the component exists.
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
    {"Startobject", "ShowSelectedImageOnBallSelectionButtonFunc"},
    {"LevelManager", "StartGame"},
    {"Purchaser", "BuyProductID"},
    {"LevelManager", "UnlockLevels"},
    {"ThreeTierManager", "showAd"},
    {"GameManager", "TutorialOkButtonPressed"},
    {"GameManager", "HomeButtonPressedOnDailyLevel"},
    {"GameManager", "reduceBalls"},
    {"GameManager", "ShowThroughableItem"},
    {"GameplayManager", "NextButtonPressed"},
    {"GameplayManager", "RestartButtonPressed"},
};

bool declared(const std::string& typeName, const std::string& method) {
    for (const TypeCall& call : kTypeCalls)
        if (call.type == typeName && call.method == method) return true;
    return false;
}

// Gives null when no engine is running, so callers need no check of their own. With several
// matches, the world's own order decides which one is used.
engine::Component* first(const std::string& typeName, bool includeInactive) {
    engine::Engine* engine = engine::Engine::current();
    if (!engine) return nullptr;
    const auto found = engine->world().FindComponentsByTypeName(typeName, includeInactive);
    return found.empty() ? nullptr : found.front();
}

// A null self is passed for static methods. Only exceptions derived from std::exception are
// caught; others reach the caller.
bool invoke(const engine::MethodInfo& info, void* self, const std::string& where, const nlohmann::json& arguments) {
    try {
        info.invoke(self, arguments);
    } catch (const std::exception& e) {
        engine::Log::warning(where + " failed: " + e.what());
        return false;
    }
    return true;
}

}  // namespace

bool callOnFirst(const std::string& typeName, const std::string& method) {
    return callOnFirst(typeName, method, nlohmann::json::array());
}

std::span<const TypeCall> TypeCalls() { return kTypeCalls; }

bool callOnFirst(const std::string& typeName, const std::string& method, const nlohmann::json& arguments) {
    // Checked before the lookup, so an unlisted pair is logged even when no such component is
    // loaded.
    if (!declared(typeName, method)) {
        engine::Log::error("call by type name " + typeName + "." + method + " is not in the list the wiring check proves");
        return false;
    }
    // Inactive components are left out here, whereas firstInstance includes them.
    engine::Component* component = first(typeName, false);
    if (!component) return false;
    const engine::MethodInfo* info = component->typeInfo().method(method);
    // A listed pair whose component lacks the method gives false without a log line.
    if (!info) return false;
    return invoke(*info, component, typeName + "." + method, arguments);
}

engine::Component* firstInstance(const std::string& typeName) { return first(typeName, true); }

bool callOn(engine::Component* component, const std::string& method) {
    return callOn(component, method, nlohmann::json::array());
}

bool callOn(engine::Component* component, const std::string& method, const nlohmann::json& arguments) {
    if (!component) return false;
    const engine::MethodInfo* info = component->typeInfo().method(method);
    if (!info) return false;
    return invoke(*info, component, component->typeName() + "." + method, arguments);
}

bool readField(const engine::Component& component, const std::string& field, nlohmann::json& value) {
    const engine::FieldInfo* info = component.typeInfo().field(field);
    // A field may be listed without a getter; in that case, as for an unknown name, value stays
    // untouched.
    if (!info || !info->get) return false;
    value = info->get(&component);
    return true;
}

bool callStatic(const std::string& className, const std::string& method) {
    // Statics are found in a registry by class name, so no component or running engine is needed
    // for the lookup.
    const engine::TypeInfo* type = engine::StaticRegistry::instance().find(className);
    const engine::MethodInfo* info = type ? type->method(method) : nullptr;
    if (!info) return false;
    return invoke(*info, nullptr, className + "." + method, nlohmann::json::array());
}

}  // namespace game::core
