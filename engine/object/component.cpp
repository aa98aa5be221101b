/*
 * Connects a component to its surroundings. Object data comes from the owning GameObject, timed
 * calls and coroutines go to the engine's scheduler with this component as their key, and enabling
 * goes through the World. Apart from CompareTag, isActiveAndEnabled and setEnabled, the functions
 * that reach the owner need the component to be attached first.
 */
#include "engine/object/component.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"

namespace engine {

// The owner and lifecycle flags are not copied, so the copy starts unattached and not yet awake.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_), hooks_(other.hooks_) {}

Component::~Component() = default;

const TypeInfo& Component::typeInfo() const {
    static const TypeInfo info{"Component", {}, {}};
    return info;
}

std::unique_ptr<Component> Component::cloneComponent() const { return nullptr; }

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
const std::string& Component::objectName() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(const std::string& t) const { return owner_ && owner_->tag() == t; }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    if (!owner_) {
        enabled_ = on;
        return;
    }
    // The World is called with enabled_ still true in both directions: set before EnableComponent,
    // cleared only after DisableComponent returns.
    if (on) {
        enabled_ = true;
        owner_->world().EnableComponent(this);
    } else {
        owner_->world().DisableComponent(this);
        enabled_ = false;
    }
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    engine().scheduler().invoke(this, name, delay, std::move(fn));
}
void Component::InvokeRepeating(const std::string& name, float delay, float period, std::function<void()> fn) {
    engine().scheduler().invokeRepeating(this, name, delay, period, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) { engine().scheduler().cancel(this, name); }
void Component::CancelInvoke() { engine().scheduler().cancelAll(this); }
bool Component::IsInvoking(const std::string& name) const { return engine().scheduler().isPending(this, name); }
bool Component::IsInvoking() const { return engine().scheduler().isPendingAny(this); }
int Component::StartCoroutine(Coroutine sequence) {
    return engine().scheduler().startCoroutine(this, std::move(sequence));
}
void Component::StopCoroutine(int id) { engine().scheduler().stopCoroutine(this, id); }
void Component::StopAllCoroutines() { engine().scheduler().stopAllCoroutines(this); }

namespace detail {

// The reflected pointer is a void* to the concrete type, so asComponent must do the cast that
// finds its Component part. Writing the field uses setEnabled, so on an attached component it also
// notifies the World.
void addEnabledField(TypeInfo& info, Component* (*asComponent)(void*)) {
    FieldInfo f;
    f.name = "enabled";
    f.kind = JsonCodec<bool>::kind();
    f.get = [asComponent](const void* self) {
        return JsonCodec<bool>::encode(asComponent(const_cast<void*>(self))->enabled());
    };
    f.set = [asComponent](void* self, const Json& j) { asComponent(self)->setEnabled(JsonCodec<bool>::decode(j)); };
    info.fields.push_back(std::move(f));
}

void copyReflectedFields(const TypeInfo& info, void* to, const void* from) {
    // Values travel through their JSON form. Fields without a setter are read-only and are
    // skipped, as are references. Both pointers must be of the type that info describes.
    for (const auto& f : info.fields)
        if (f.set && f.kind != "ref") f.set(to, f.get(from));
}

}  // namespace detail

}  // namespace engine
