/*
 * Maintains the tree of game objects: who owns whom, which objects are active, and in what order
 * siblings stand. A parent's children_ or a scene's roots holds the owning pointer, and only a
 * root's scene_ is consulted, so scene() climbs to the top first. Activity is cached in
 * activeInHierarchy_ and pushed down the tree whenever a switch or a parent changes. The World is
 * told of structure and activity changes, and it carries out cloning and destruction.
 */
#include "engine/object/game_object.h"

#include <algorithm>

#include "engine/object/world.h"
#include "engine/runtime/engine.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), transform_(this) {
    setName(std::move(name));
}

GameObject::~GameObject() {
    // Children and components go first so their Refs die before ours.
    children_.clear();
    components_.clear();
}

Engine& GameObject::engine() const { return world_->engine(); }

void GameObject::OnRenamed() { world_->noteStructureChange(); }

Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

void GameObject::attach(std::unique_ptr<Component> c) { world_->OnComponentAttached(attachAsleep(std::move(c))); }

// Takes ownership and sets the owner without telling the World; attach does the same and then
// reports the component.
Component* GameObject::attachAsleep(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    return raw;
}

void SetActiveIfPresent(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    // Under an inactive parent only activeSelf_ changes; it takes effect when the parent becomes
    // active.
    refreshActiveInHierarchy(parentActive);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Children depend on this object only through activeInHierarchy_, so if that is unchanged the
    // whole subtree is already right.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    world_->OnActiveChanged(*this, now);
    // The size is read again at each step, so children appended during the notifications are
    // reached too, and no iterator can go stale.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActiveInHierarchy(now);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World placement and scene are read while the old parent is still linked, since both are
    // worked out through it.
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();
    const glm::vec3 scale = transform_.lossyScale();
    Scene* fromScene = scene();

    // Holds the object between leaving one list and joining the next; without it, erasing the
    // entry would destroy this object.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
        if (it == siblings.end()) return;
        self = std::move(*it);
        siblings.erase(it);
    } else if (fromScene) {
        auto& roots = fromScene->roots;
        auto it = std::find_if(roots.begin(), roots.end(), [this](auto& c) { return c.get() == this; });
        if (it == roots.end()) return;
        self = std::move(*it);
        roots.erase(it);
    } else {
        return;
    }
    world_->noteStructureChange();
    parent_ = newParent;
    if (newParent) {
        scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        // An object that leaves its parent becomes a root of the scene it was in, or of the active
        // scene if it had none.
        Scene* target = fromScene ? fromScene : &world_->activeScene();
        scene_ = target;
        target->roots.push_back(std::move(self));
    }
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        if (newParent) {
            const glm::vec3 ps = newParent->transform_.lossyScale();
            // Local scale is world scale divided by the new parent's: 6 under a parent of 2
            // becomes 3. On an axis where the parent's scale is 0 the world value is kept, which
            // avoids dividing by zero.
            transform_.setLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                      ps.z != 0 ? scale.z / ps.z : scale.z});
        } else {
            transform_.setLocalScale(scale);
        }
    }
    // A root counts as having an active parent, so only its own switch decides.
    refreshActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true);
}

int GameObject::siblingIndex() const {
    // Without a parent or scene this falls back to the object's own children, where it can't find
    // itself, so the result is 0.
    const auto& list = parent_ ? parent_->children_ : (scene() ? scene()->roots : children_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene() ? &scene()->roots : nullptr);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [this](auto& c) { return c.get() == this; });
    if (it == list->end()) return;
    world_->noteStructureChange();
    auto self = std::move(*it);
    list->erase(it);
    // The index counts positions after removal: moving A to 2 in [A, B, C] leaves [B, C], then
    // gives [B, C, A]. Larger values also mean the end, negative ones the front.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, std::move(self));
}

// Takes one name per step: "Body/Arm" looks for Body among the children, then Arm among Body's.
// The first match at each level is final, so a second Body holding the Arm is not tried. A missing
// part gives nullptr.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    std::size_t start = 0;
    while (cur && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name() == part && !c->pendingDestroy()) {
                next = c.get();
                break;
            }
        cur = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

std::string GameObject::path() const { return world_->PathOf(this); }

Component* GameObject::GetComponentByTypeName(const std::string& typeName) const {
    // Compares exact type names, so asking for a base class does not find a derived component. The
    // first match in attaching order wins.
    for (const auto& c : components_)
        if (!c->pendingDestroy() && c->typeName() == typeName) return c.get();
    return nullptr;
}

void Destroy(Object* target, float delay) {
    if (!target) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        go->world().Destroy(target, delay);
    } else if (auto* c = dynamic_cast<Component*>(target); c && c->gameObject()) {
        c->gameObject()->world().Destroy(target, delay);
    }
}

GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent) {
    // Position and rotation are world values, set inside Clone's callback; the scale is not
    // touched here.
    return original.world().Clone(original, parent, [&](GameObject& copy) {
        copy.transform().setPosition(position);
        copy.transform().setRotation(rotation);
    });
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    GameObject* copy = original.world().Clone(original, parent);
    return copy;
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) object->world().MoveToPersistent(object);
}

}  // namespace engine
