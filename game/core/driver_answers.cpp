/*
 * Turns reflected fields into JSON and problem lists into one line of text.
 */
#include "game/core/driver_answers.h"

#include <nlohmann/json.hpp>

#include "engine/object/component.h"
#include "engine/object/reflection.h"

namespace game::core {

nlohmann::json FieldValues(const engine::Component* component) {
    // JSON null means no component; a component without reflected fields gives an empty object.
    if (!component) return nullptr;
    nlohmann::json out = nlohmann::json::object();
    for (const engine::FieldInfo& f : component->typeInfo().fields) out[f.name] = f.get(component);
    return out;
}

std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string out;
    // The separator goes before each line but the first, so an empty list gives an empty string.
    for (const std::string& line : problems) out += (out.empty() ? "" : "; ") + line;
    return out;
}

}  // namespace game::core
