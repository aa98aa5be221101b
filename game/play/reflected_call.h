#pragma once
// Calls an operation of a screen that may not be in this build or this scene, by its reflected
// type and method names; nothing happens when no such component is loaded.
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game::play {

struct TypeCall {
    std::string_view type;
    std::string_view method;
};

// Every call by type name the game makes, for the wiring check; callOnFirst refuses (and
// logs) any other.
std::span<const TypeCall> TypeCalls();

// True when a component of that type was found and had the method.
bool callOnFirst(const std::string& typeName, const std::string& method,
                 const nlohmann::json& arguments = nlohmann::json::array());

}  // namespace game::play
