#pragma once
// The component types that data files may name, by their reflected type name: what each one
// lists (fields, methods) and how to add one to an object. Screens are checked against it when
// they load, and the wiring check after each scene is built.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/reflection.h"

namespace game::content {

class ComponentCatalogue {
public:
    struct Entry {
        const engine::TypeInfo* info = nullptr;
        std::function<engine::Component*(engine::GameObject&)> add;
        // Why the value cannot be set on that field (say an enum value the type does not name),
        // tried on a detached instance; empty when it can.
        std::function<std::string(const engine::FieldInfo&, const nlohmann::json&)> refusal;
    };

    template <class T>
    ComponentCatalogue& add() {
        entries_[T::kTypeName] = Entry{&engine::typeInfoOf<T>(),
                                       [](engine::GameObject& object) -> engine::Component* {
                                           return object.AddComponent<T>();
                                       },
                                       [](const engine::FieldInfo& field, const nlohmann::json& value) -> std::string {
                                           T probe;
                                           try {
                                               field.set(&probe, value);
                                           } catch (const engine::ReflectionError& e) {
                                               return e.what();
                                           }
                                           return {};
                                       }};
        return *this;
    }

    const Entry* find(std::string_view typeName) const;
    std::vector<std::string_view> names() const;

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

// "takes no argument", "takes a string", "takes an int and a string"
std::string describeArguments(const engine::MethodInfo& method);
// Whether a JSON value can be passed where the reflection expects this kind.
bool fitsKind(const nlohmann::json& value, const std::string& kind);

}  // namespace game::content
