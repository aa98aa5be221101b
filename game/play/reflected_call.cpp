#include "game/play/reflected_call.h"

#include "engine/log/log.h"
#include "engine/object/component.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"

namespace game::play {

bool callOnFirst(const std::string& typeName, const std::string& method, const nlohmann::json& arguments) {
    engine::Engine* engine = engine::Engine::current();
    if (!engine) return false;
    const auto found = engine->world().FindComponentsByTypeName(typeName, false);
    if (found.empty()) return false;
    engine::Component* component = found.front();
    const engine::MethodInfo* info = component->typeInfo().method(method);
    if (!info) return false;
    try {
        info->invoke(component, arguments);
    } catch (const std::exception& e) {
        engine::Log::warning(typeName + "." + method + " failed: " + e.what());
        return false;
    }
    return true;
}

}  // namespace game::play
