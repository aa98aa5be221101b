#pragma once
// Calls an operation of a screen that may not be in this build or this scene, by its reflected
// type and method names; nothing happens when no such component is loaded.
#include <string>

#include <nlohmann/json.hpp>

namespace game::play {

// True when a component of that type was found and had the method.
bool callOnFirst(const std::string& typeName, const std::string& method,
                 const nlohmann::json& arguments = nlohmann::json::array());

}  // namespace game::play
