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

namespace game::content {

class ComponentCatalogue {
public:
    struct Entry {
        const engine::TypeInfo* info = nullptr;
        std::function<engine::Component*(engine::GameObject&)> add;
    };

    template <class T>
    ComponentCatalogue& add() {
        entries_[T::kTypeName] = Entry{&engine::typeInfoOf<T>(),
                                       [](engine::GameObject& object) -> engine::Component* {
                                           return object.AddComponent<T>();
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
