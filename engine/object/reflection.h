#pragma once
// What outside code (scene builders, the automation driver, the inspector) may see and call
// on a component type or on a class's static state. Values travel as JSON.
//
// This header only names the JSON type, so that every component header stays cheap to compile.
// The codecs and what the reflectors do with them are in engine/object/reflector.h: a .cpp file
// that describes a type (reflect) or reads and writes values includes that one.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/ref.h"

namespace engine {

using Json = nlohmann::json;

class Component;
class GameObject;

// Thrown for a value of the wrong shape; the message says what was expected.
struct ReflectionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// kind(), encode(value) and decode(json) of a value type (engine/object/reflector.h).
template <class T, class = void>
struct JsonCodec;

struct FieldInfo {
    std::string name;
    std::string kind;
    std::function<Json(const void*)> get;
    std::function<void(void*, const Json&)> set;
    // Set only for Ref fields: remaps a reference while cloning a tree.
    std::function<void(void*, const std::function<Object*(Object*)>&)> remapRef;
};

struct MethodInfo {
    std::string name;
    std::vector<std::string> argKinds;
    std::function<Json(void*, const Json& args)> invoke;
};

struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    const FieldInfo* field(const std::string& n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const MethodInfo* method(const std::string& n) const {
        for (const auto& m : methods)
            if (m.name == n) return &m;
        return nullptr;
    }
};

template <class T>
class Reflector {
public:
    explicit Reflector(TypeInfo& info) : info_(info) {}

    template <class C, class V>
    Reflector& field(const std::string& name, V C::*member);
    // A computed field: a getter and an optional setter.
    template <class V>
    Reflector& property(const std::string& name, std::function<V(const T&)> getter,
                        std::function<void(T&, V)> setter = nullptr);
    template <class C, class R, class... Args>
    Reflector& method(const std::string& name, R (C::*fn)(Args...));
    template <class C, class R, class... Args>
    Reflector& method(const std::string& name, R (C::*fn)(Args...) const);

private:
    template <class V>
    struct JsonCodecIsRef : std::false_type {};
    template <class U>
    struct JsonCodecIsRef<Ref<U>> : std::true_type {
        using target = U;
    };

    void replaceOrAdd(FieldInfo f) {
        for (auto& existing : info_.fields) {
            if (existing.name == f.name) {
                existing = std::move(f);
                return;
            }
        }
        info_.fields.push_back(std::move(f));
    }
    TypeInfo& info_;
};

// Static shared state of a class, listed under the class name ("MyConstants.environmentActive").
class StaticReflector {
public:
    explicit StaticReflector(TypeInfo& info) : info_(info) {}

    template <class V>
    StaticReflector& field(const std::string& name, V* variable);
    template <class R, class... Args>
    StaticReflector& method(const std::string& name, R (*fn)(Args...));

private:
    TypeInfo& info_;
};

class StaticRegistry {
public:
    static StaticRegistry& instance();
    void add(const std::string& className, const std::function<void(StaticReflector&)>& reflect);
    const TypeInfo* find(const std::string& className) const;
    const std::vector<TypeInfo>& all() const { return classes_; }

private:
    std::vector<TypeInfo> classes_;
};

}  // namespace engine
