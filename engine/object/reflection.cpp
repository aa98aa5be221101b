/*
 * Connects the reflection codecs to the running engine, turning paths into objects and back, and
 * keeps the process-wide list of reflected static classes.
 */
#include "engine/object/reflection.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/runtime/engine.h"

namespace engine {

// Gives null when no engine is current, which the Ref decoder reports as a missing object.
GameObject* resolveRefPath(const std::string& path) {
    Engine* e = Engine::current();
    return e ? e->world().FindByPath(path) : nullptr;
}

std::string refPathOf(const GameObject* object) { return object ? object->path() : std::string(); }

GameObject* ownerOf(Component* c) { return c ? c->gameObject() : nullptr; }

StaticRegistry& StaticRegistry::instance() {
    static StaticRegistry registry;
    return registry;
}

void StaticRegistry::add(const std::string& className, const std::function<void(StaticReflector&)>& reflect) {
    for (auto& existing : classes_) {
        if (existing.name == className) return;  // listed once per process
    }
    TypeInfo info;
    info.name = className;
    // The reflector writes into the local info, which joins the list only once reflect has
    // returned; if reflect throws, nothing is registered.
    StaticReflector r(info);
    reflect(r);
    classes_.push_back(std::move(info));
}

// The result points into classes_, so do not hold it across a later add, which may move the
// entries.
const TypeInfo* StaticRegistry::find(const std::string& className) const {
    for (const auto& c : classes_)
        if (c.name == className) return &c;
    return nullptr;
}

}  // namespace engine
