#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/object/reflection.h"
#include "engine/time/coroutine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;

// Declares the reflected type name of a component class. Put it first in the class body.
#define TT_COMPONENT(Type)                                                                   \
public:                                                                                      \
    static constexpr const char* kTypeName = #Type;                                          \
    const ::engine::TypeInfo& typeInfo() const override { return ::engine::typeInfoOf<Type>(); } \
    std::unique_ptr<::engine::Component> cloneComponent() const override {                  \
        return ::engine::cloneOf<Type>(*this);                                               \
    }                                                                                        \
                                                                                             \
private:

class Component : public Object {
public:
    static constexpr const char* kTypeName = "Component";
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    virtual const TypeInfo& typeInfo() const;
    virtual std::unique_ptr<Component> cloneComponent() const;
    const std::string& typeName() const { return typeInfo().name; }

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& objectName() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // This component as a T, or nullptr: a dynamic_cast that remembers its last answers, since
    // lookups by type ask the same components the same questions every frame.
    template <class T>
    T* as() {
        const void* key = &CastKey<T>::id;
        if (key == castHitKey_) return static_cast<T*>(castHit_);
        if (key == castMissKeys_[0] || key == castMissKeys_[1]) return nullptr;
        T* t = dynamic_cast<T*>(this);
        if (t) {
            castHitKey_ = key;
            castHit_ = const_cast<std::remove_const_t<T>*>(t);
        } else {
            castMissKeys_[castMissNext_] = key;
            castMissNext_ ^= 1;
        }
        return t;
    }

    // Named calls and sequences that die with this component.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delay, float period, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;
    int StartCoroutine(Coroutine sequence);
    void StopCoroutine(int id);
    void StopAllCoroutines();

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}

    // Which per-frame calls the concrete type overrides; set when added.
    struct Hooks {
        bool update = true, fixedUpdate = true, lateUpdate = true;
    };
    const Hooks& hooks() const { return hooks_; }

private:
    template <class T>
    struct CastKey {
        static constexpr char id = 0;
    };

    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    // Not copied: a copy is another object and asks afresh.
    const void* castHitKey_ = nullptr;
    void* castHit_ = nullptr;
    const void* castMissKeys_[2] = {nullptr, nullptr};
    int castMissNext_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool registered_ = false;
    bool startQueued_ = false;
    long long createdFrame_ = -1;
    std::uint64_t startOrder_ = 0;  // order of attaching: waiting components start in it
    Hooks hooks_;
};

template <class T>
void reflectBase(Reflector<T>&) {}

namespace detail {
// The parts of a type's reflection that handle JSON values, out of line so that this header
// needs no more of JSON than its name.
// The "enabled" field every component has; asComponent turns the reflected pointer into it.
void addEnabledField(TypeInfo& info, Component* (*asComponent)(void*));
// Every reflected field of from, written into to (objects of the same type), references left.
void copyReflectedFields(const TypeInfo& info, void* to, const void* from);
}  // namespace detail

template <class T>
const TypeInfo& typeInfoOf() {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = T::kTypeName;
        detail::addEnabledField(t, [](void* self) -> Component* { return static_cast<T*>(self); });
        Reflector<T> r(t);
        if constexpr (requires(Reflector<T>& rr) { T::reflect(rr); }) T::reflect(r);
        return t;
    }();
    return info;
}

template <class T>
std::unique_ptr<Component> cloneOf(const T& self) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(self);
    } else {
        auto copy = std::make_unique<T>();
        detail::copyReflectedFields(typeInfoOf<T>(), static_cast<void*>(copy.get()), static_cast<const void*>(&self));
        return copy;
    }
}

template <class T>
Component::Hooks hooksOf() {
    Component::Hooks h;
    h.update = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    h.fixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    h.lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    return h;
}

}  // namespace engine
