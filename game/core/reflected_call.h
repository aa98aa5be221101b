#pragma once
// Reaches a component or a class of a folder above this one by its reflected type, field and
// method names, so lower folders never include higher ones; a name that matches nothing does
// nothing.
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Component;
}  // namespace engine

namespace game::core {

struct TypeCall {
    std::string_view type;
    std::string_view method;
};

// Every call by type name the game makes, for the wiring check; callOnFirst refuses (and logs)
// any other.
std::span<const TypeCall> TypeCalls();

// True when an active component of that type was found and had the method.
bool callOnFirst(const std::string& typeName, const std::string& method);
bool callOnFirst(const std::string& typeName, const std::string& method, const nlohmann::json& arguments);

// The first component of that type in the loaded scenes, active or not (what the static
// instance of a one-per-scene controller points at); null when there is none.
engine::Component* firstInstance(const std::string& typeName);

// Calls a reflected method of that component; false when it is null, has no such method or the
// call failed (logged).
bool callOn(engine::Component* component, const std::string& method);
bool callOn(engine::Component* component, const std::string& method, const nlohmann::json& arguments);

// A reflected field of that component into `value`; false when there is no such field.
bool readField(const engine::Component& component, const std::string& field, nlohmann::json& value);

// Calls a static method listed under a class name; false when there is none or it failed.
bool callStatic(const std::string& className, const std::string& method);

}  // namespace game::core
