/*
 * Converts C++ values to and from JSON and builds the FieldInfo and MethodInfo entries that expose
 * them. A JsonCodec specialisation is picked by type at compile time and supplies the kind name,
 * encode and decode; list and Ref codecs build on the others. The reflectors wrap those codecs in
 * lambdas that take the object as void*, so the caller must pass a pointer to the very type that
 * was described. Input of the wrong shape throws ReflectionError while decoding, before a field is
 * assigned or a method is called.
 */
#pragma once
// The JSON codecs of the reflected value types and what the reflectors do with them. Included
// by the .cpp files that describe a type (reflect), read or write reflected values, and by
// headers that give a value type a codec of its own; engine/object/reflection.h only names JSON.
#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/reflection.h"

namespace engine {

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_same_v<T, bool>>> {
    static const char* kind() { return "bool"; }
    static Json encode(bool v) { return v; }
    // Integers are accepted too: 0 is false and any other whole number is true. A float such as
    // 1.0, a string or null throws.
    static bool decode(const Json& j) {
        if (j.is_boolean()) return j.get<bool>();
        if (j.is_number_integer()) return j.get<long long>() != 0;
        throw ReflectionError("expected a bool");
    }
};

namespace detail {
// A whole number from JSON, or nothing when it is not one or does not fit a long long.
inline std::optional<long long> wholeNumber(const Json& j) {
    // Unsigned values are tested first because is_number_integer is also true for them, and
    // reading one above the long long maximum as signed would change its value.
    if (j.is_number_unsigned()) {
        if (j.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return std::nullopt;
        return static_cast<long long>(j.get<unsigned long long>());
    }
    if (j.is_number_integer()) return j.get<long long>();
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // The bound sits just below 2^63, about 9.223e18, so the cast cannot overflow. 3.0 becomes
        // 3, while 3.5 and NaN give nothing.
        if (std::abs(d) < 9.2e18 && d == std::trunc(d)) return static_cast<long long>(d);
    }
    return std::nullopt;
}

// GCC and clang spell an enumerator by its name in __PRETTY_FUNCTION__ and any other value as
// a cast, "(E)16": that tells the values an enum names without listing them by hand.
template <auto V>
constexpr bool namesEnumerator() {
    constexpr std::string_view f = __PRETTY_FUNCTION__;
    constexpr auto at = f.find("V = ");
    if (at == std::string_view::npos || at + 4 >= f.size()) return false;
    // The first character after "V = " decides. A named value reads like "V = Color::Red" and
    // gives 'C'; an unnamed one reads like "V = (Color)16" and gives '('. A leading minus or digit
    // also counts as unnamed.
    const char c = f[at + 4];
    return c != '(' && c != '-' && !(c >= '0' && c <= '9');
}

// Together these cover the values -16 to 127. Widening the range costs one more template
// instantiation per value for each enum type that is decoded.
inline constexpr int kEnumProbeLow = -16;
inline constexpr int kEnumProbeCount = 144;

template <class E, int... I>
constexpr std::array<bool, sizeof...(I)> enumeratorTable(std::integer_sequence<int, I...>) {
    return {namesEnumerator<static_cast<E>(kEnumProbeLow + I)>()...};
}

// One name found inside the probe is enough to make the table decisive: values outside -16 to 127
// are then refused, and so are unnamed ones inside it. With flags 1 and 2 but no name for 3, the
// combination 3 is refused.
template <class E>
bool isEnumerator(long long v) {
    static constexpr auto table = enumeratorTable<E>(std::make_integer_sequence<int, kEnumProbeCount>{});
    bool any = false;
    for (bool named : table) any = any || named;
    if (!any) return true;  // its enumerators lie beyond the probe: nothing to check against
    if (v < kEnumProbeLow || v >= kEnumProbeLow + kEnumProbeCount) return false;
    // Undoes the offset of the table: 5 reads slot 21. The range check above keeps the index
    // within the array.
    return table[static_cast<std::size_t>(v - kEnumProbeLow)];
}
}  // namespace detail

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* kind() { return "int"; }
    static Json encode(T v) { return v; }
    static T decode(const Json& j) {
        const auto v = detail::wholeNumber(j);
        if (!v) throw ReflectionError("expected an int");
        if constexpr (std::is_unsigned_v<T>) {
            // The sign is checked before the cast, since a negative number would turn into a huge
            // unsigned one. For an 8-bit unsigned type 255 passes and 256 throws.
            if (*v < 0 || static_cast<unsigned long long>(*v) > std::numeric_limits<T>::max())
                throw ReflectionError("expected an int from 0 to " + std::to_string(std::numeric_limits<T>::max()));
        } else {
            if (*v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max())
                throw ReflectionError("expected an int from " + std::to_string(std::numeric_limits<T>::min()) +
                                      " to " + std::to_string(std::numeric_limits<T>::max()));
        }
        return static_cast<T>(*v);
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* kind() { return "float"; }
    static Json encode(T v) { return v; }
    static T decode(const Json& j) {
        if (!j.is_number()) throw ReflectionError("expected a number");
        const double d = j.get<double>();
        // Written as a negated <= so that NaN, for which every comparison is false, is refused
        // along with values that are too large. For a float, 1e39 throws here instead of
        // overflowing in the cast.
        if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<T>::max())))
            throw ReflectionError("expected a number within the float range");
        return static_cast<T>(d);
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static const char* kind() { return "enum"; }
    static Json encode(T v) { return static_cast<long long>(v); }
    static T decode(const Json& j) {
        const auto v = detail::wholeNumber(j);
        if (!v) throw ReflectionError("expected an enum value (int)");
        // The check runs on the long long, before the cast to T could cut a large number down to
        // one that happens to be named.
        if (!detail::isEnumerator<T>(*v)) throw ReflectionError(std::to_string(*v) + " is not one of the enum's values");
        return static_cast<T>(*v);
    }
};

template <>
struct JsonCodec<std::string> {
    static const char* kind() { return "string"; }
    static Json encode(const std::string& v) { return v; }
    static std::string decode(const Json& j) {
        if (j.is_string()) return j.get<std::string>();
        // Null reads as an empty string, so a caller can clear a text field with either.
        if (j.is_null()) return {};
        throw ReflectionError("expected a string");
    }
};

// Shared by the three glm vector codecs. The array length must match N exactly: two numbers for a
// vec3 throw rather than leaving z at zero.
template <int N>
struct VecCodec {
    template <class V>
    static Json encode(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    template <class V>
    static V decode(const Json& j) {
        if (!j.is_array() || j.size() != static_cast<std::size_t>(N))
            throw ReflectionError("expected an array of " + std::to_string(N) + " numbers");
        V v{};
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) throw ReflectionError("expected numbers in the array");
            v[i] = j[i].get<float>();
        }
        return v;
    }
};

template <>
struct JsonCodec<glm::vec2> {
    static const char* kind() { return "vec2"; }
    static Json encode(const glm::vec2& v) { return VecCodec<2>::encode(v); }
    static glm::vec2 decode(const Json& j) { return VecCodec<2>::decode<glm::vec2>(j); }
};
template <>
struct JsonCodec<glm::vec3> {
    static const char* kind() { return "vec3"; }
    static Json encode(const glm::vec3& v) { return VecCodec<3>::encode(v); }
    static glm::vec3 decode(const Json& j) { return VecCodec<3>::decode<glm::vec3>(j); }
};
template <>
struct JsonCodec<glm::vec4> {
    static const char* kind() { return "vec4"; }
    static Json encode(const glm::vec4& v) { return VecCodec<4>::encode(v); }
    static glm::vec4 decode(const Json& j) { return VecCodec<4>::decode<glm::vec4>(j); }
};

template <class T>
struct JsonCodec<std::vector<T>> {
    static const char* kind() { return "list"; }
    static Json encode(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(JsonCodec<T>::encode(e));
        return a;
    }
    // Elements go through their own codec, so nested lists and lists of Refs work. One bad element
    // throws and the partly built list is dropped.
    static std::vector<T> decode(const Json& j) {
        if (!j.is_array()) throw ReflectionError("expected an array");
        std::vector<T> v;
        for (const auto& e : j) v.push_back(JsonCodec<T>::decode(e));
        return v;
    }
};

// Defined in reflection.cpp, which keeps the world and engine headers out of this one.
GameObject* resolveRefPath(const std::string& path);
std::string refPathOf(const GameObject* object);
GameObject* ownerOf(Component* c);

template <class T>
struct JsonCodec<Ref<T>> {
    static const char* kind() { return "ref"; }
    // An empty Ref and one whose target has been destroyed both encode as null. A component is
    // written as its owner's path, so the string alone does not tell which component was meant;
    // the T of the reader does.
    static Json encode(const Ref<T>& r) {
        if (!r) return nullptr;
        if constexpr (std::is_base_of_v<GameObject, T>) {
            return refPathOf(r.get());
        } else {
            return refPathOf(ownerOf(r.get()));
        }
    }
    static Ref<T> decode(const Json& j);
};

// Null gives an empty Ref, but a path that leads nowhere throws, so a mistyped path is not
// mistaken for clearing the field. For a component type the first T on the object that is not
// pending destruction is taken.
template <class T>
Ref<T> JsonCodec<Ref<T>>::decode(const Json& j) {
    if (j.is_null()) return {};
    if (!j.is_string()) throw ReflectionError("expected an object path or null");
    GameObject* o = resolveRefPath(j.get<std::string>());
    if (!o) throw ReflectionError("no object at path '" + j.get<std::string>() + "'");
    if constexpr (std::is_base_of_v<GameObject, T>) {
        return Ref<T>(o);
    } else {
        T* c = o->GetComponent<T>();
        if (!c) throw ReflectionError("object '" + j.get<std::string>() + "' has no such component");
        return Ref<T>(c);
    }
}

namespace detail {
// Strips references and const so that a parameter declared as const std::string& is decoded into a
// std::string the tuple owns.
template <class A>
using Bare = std::remove_cv_t<std::remove_reference_t<A>>;

template <class... Args, std::size_t... I>
std::tuple<Bare<Args>...> decodeArgs(const Json& args, std::index_sequence<I...>) {
    // The count must match exactly, as default arguments are not visible through a function
    // pointer. A method without parameters still needs an empty array; null throws.
    if (!args.is_array() || args.size() != sizeof...(Args))
        throw ReflectionError("expected " + std::to_string(sizeof...(Args)) + " argument(s)");
    // Braces make the decoding run from left to right, so with several bad arguments the first one
    // is reported.
    return std::tuple<Bare<Args>...>{JsonCodec<Bare<Args>>::decode(args[I])...};
}

// R is passed explicitly to choose the branch: a void function has no value to encode and answers
// null.
template <class R, class F, class Tuple>
Json callWith(F&& f, Tuple&& t) {
    if constexpr (std::is_void_v<R>) {
        std::apply(std::forward<F>(f), std::forward<Tuple>(t));
        return nullptr;
    } else {
        return JsonCodec<Bare<R>>::encode(std::apply(std::forward<F>(f), std::forward<Tuple>(t)));
    }
}
}  // namespace detail

template <class T>
template <class C, class V>
Reflector<T>& Reflector<T>::field(const std::string& name, V C::*member) {
    // C may be a base of T, which lets a type describe members it inherits. The lambdas still cast
    // self to T, not to C.
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.kind = JsonCodec<V>::kind();
    f.get = [member](const void* self) { return JsonCodec<V>::encode(static_cast<const T*>(self)->*member); };
    // Decoding finishes before the assignment, so a value that throws leaves the member as it was.
    f.set = [member](void* self, const Json& j) { static_cast<T*>(self)->*member = JsonCodec<V>::decode(j); };
    if constexpr (JsonCodecIsRef<V>::value) {
        // Only a live target is passed to map, and whatever map returns is stored. The result must
        // be a Target or null, because the static_cast does not check; null empties the Ref.
        f.remapRef = [member](void* self, const std::function<Object*(Object*)>& map) {
            auto& ref = static_cast<T*>(self)->*member;
            if (auto* target = ref.get()) {
                using Target = typename JsonCodecIsRef<V>::target;
                ref = Ref<Target>(static_cast<Target*>(map(target)));
            }
        };
    }
    // Describing a name a second time replaces the earlier entry in place, so a type can override
    // a field described by its base.
    replaceOrAdd(std::move(f));
    return *this;
}

template <class T>
template <class V>
Reflector<T>& Reflector<T>::property(const std::string& name, std::function<V(const T&)> getter,
                                     std::function<void(T&, V)> setter) {
    FieldInfo f;
    f.name = name;
    f.kind = JsonCodec<V>::kind();
    f.get = [getter](const void* self) { return JsonCodec<V>::encode(getter(*static_cast<const T*>(self))); };
    // Without a setter f.set stays empty, which marks the property as read-only. Test it before
    // calling, since calling an empty std::function throws.
    if (setter) {
        f.set = [setter](void* self, const Json& j) { setter(*static_cast<T*>(self), JsonCodec<V>::decode(j)); };
    }
    replaceOrAdd(std::move(f));
    return *this;
}

template <class T>
template <class C, class R, class... Args>
Reflector<T>& Reflector<T>::method(const std::string& name, R (C::*fn)(Args...)) {
    static_assert(std::is_base_of_v<C, T>);
    MethodInfo m;
    m.name = name;
    m.argKinds = {JsonCodec<detail::Bare<Args>>::kind()...};
    m.invoke = [fn](void* self, const Json& args) {
        // The tuple is a named local that outlives the call, so reference parameters bind to its
        // elements. What the method writes to such a parameter is lost with the tuple; only the
        // return value travels back.
        auto tuple = detail::decodeArgs<Args...>(args, std::index_sequence_for<Args...>{});
        T* obj = static_cast<T*>(self);
        return detail::callWith<R>([obj, fn](auto&&... a) { return (obj->*fn)(a...); }, tuple);
    };
    // Methods are appended without the replacement that fields get, and TypeInfo::method returns
    // the first match, so the first description of a name is the one found.
    info_.methods.push_back(std::move(m));
    return *this;
}

template <class T>
template <class C, class R, class... Args>
Reflector<T>& Reflector<T>::method(const std::string& name, R (C::*fn)(Args...) const) {
    // A pointer to a const member function is a different type and needs this overload; the call
    // takes the same path through a const object.
    MethodInfo m;
    m.name = name;
    m.argKinds = {JsonCodec<detail::Bare<Args>>::kind()...};
    m.invoke = [fn](void* self, const Json& args) {
        auto tuple = detail::decodeArgs<Args...>(args, std::index_sequence_for<Args...>{});
        const T* obj = static_cast<const T*>(self);
        return detail::callWith<R>([obj, fn](auto&&... a) { return (obj->*fn)(a...); }, tuple);
    };
    info_.methods.push_back(std::move(m));
    return *this;
}

template <class V>
StaticReflector& StaticReflector::field(const std::string& name, V* variable) {
    // Constants (key names) are listed read-only.
    using Codec = JsonCodec<std::remove_const_t<V>>;
    FieldInfo f;
    f.name = name;
    f.kind = Codec::kind();
    // The object argument is ignored, as the value is reached through the captured pointer. The
    // variable must therefore outlive the entry, which a static does.
    f.get = [variable](const void*) { return Codec::encode(*variable); };
    if constexpr (!std::is_const_v<V>) {
        f.set = [variable](void*, const Json& j) { *variable = JsonCodec<V>::decode(j); };
    }
    info_.fields.push_back(std::move(f));
    return *this;
}

template <class R, class... Args>
StaticReflector& StaticReflector::method(const std::string& name, R (*fn)(Args...)) {
    MethodInfo m;
    m.name = name;
    m.argKinds = {JsonCodec<detail::Bare<Args>>::kind()...};
    m.invoke = [fn](void*, const Json& args) {
        auto tuple = detail::decodeArgs<Args...>(args, std::index_sequence_for<Args...>{});
        // A plain function pointer needs no object, so it goes to callWith directly.
        return detail::callWith<R>(fn, tuple);
    };
    info_.methods.push_back(std::move(m));
    return *this;
}

}  // namespace engine
