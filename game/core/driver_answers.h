#pragma once
// Pieces of the answers the game's own driver commands give.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Component;
}  // namespace engine

namespace game::core {

// Every reflected field of the component by name; null for no component.
nlohmann::json FieldValues(const engine::Component* component);
// The problems of a refused request on one line, "; " between them.
std::string JoinProblems(const std::vector<std::string>& problems);

}  // namespace game::core
