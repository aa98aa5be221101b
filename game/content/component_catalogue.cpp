/*
 * Looks up component types by name, and turns the argument kinds that reflection reports into
 * words for messages and into a test for JSON values.
 */
#include "game/content/component_catalogue.h"

#include <nlohmann/json.hpp>

namespace game::content {

// Null for an unknown name. The entry belongs to the catalogue, so the pointer must not outlive
// it.
const ComponentCatalogue::Entry* ComponentCatalogue::find(std::string_view typeName) const {
    const auto it = entries_.find(typeName);
    return it == entries_.end() ? nullptr : &it->second;
}

// Sorted, as the map is. The views point into the map's keys and hold only while the catalogue
// lives.
std::vector<std::string_view> ComponentCatalogue::names() const {
    std::vector<std::string_view> out;
    for (const auto& [name, entry] : entries_) out.push_back(name);
    return out;
}

std::string describeArguments(const engine::MethodInfo& method) {
    if (method.argKinds.empty()) return "takes no argument";
    std::string out = "takes ";
    for (std::size_t i = 0; i < method.argKinds.size(); ++i) {
        // Three kinds read "takes an int, a float and a string": only the last is joined by "and".
        if (i > 0) out += i + 1 == method.argKinds.size() ? " and " : ", ";
        const std::string& kind = method.argKinds[i];
        const bool vowel = !kind.empty() && std::string("aeiou").find(kind[0]) != std::string::npos;
        out += (vowel ? "an " : "a ") + kind;
    }
    return out;
}

bool fitsKind(const nlohmann::json& value, const std::string& kind) {
    if (kind == "bool") return value.is_boolean();
    // A 3.0 in the JSON is refused here, but a whole 3 passes as a float below.
    if (kind == "int" || kind == "enum") return value.is_number_integer();
    if (kind == "float") return value.is_number();
    if (kind == "string" || kind == "ref") return value.is_string();
    if (kind == "list") return value.is_array();
    for (std::size_t n = 2; n <= 4; ++n) {
        if (kind != "vec" + std::to_string(n)) continue;
        if (!value.is_array() || value.size() != n) return false;
        for (const auto& part : value)
            if (!part.is_number()) return false;
        return true;
    }
    // An unknown kind fits no value.
    return false;
}

}  // namespace game::content
