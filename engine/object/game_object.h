/*
 * Declares the node of a world's object tree, along with the component lookups that work on it.
 * Ownership runs downwards: an object holds its children and components in unique_ptr vectors,
 * while the parent link is a raw pointer back up. The lookup templates share one base,
 * GetComponent, which scans components_ in insertion order and skips those pending destruction;
 * the child and parent searches repeat it along the tree. AddComponent builds the concrete type
 * here and hands it to attach as a plain Component.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/transform.h"

namespace engine {

class World;
struct Scene;

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *world_; }
    Engine& engine() const;
    Scene* scene() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    // An index past the end gives null, so callers can probe without checking childCount first.
    GameObject* child(std::size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Finds a descendant by a slash-separated path of names ("Panel/Button"), active or not.
    GameObject* FindChild(std::string_view path) const;
    std::string path() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // The hooks are looked up here because this is the last place that knows the concrete T;
        // attach receives only a Component. The raw pointer is taken earlier since c is empty
        // after the move.
        raw->hooks_ = hooksOf<T>();
        attach(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = c->template as<T>(); t && !c->pendingDestroy()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = c->template as<T>(); t && !c->pendingDestroy()) out.push_back(t);
        return out;
    }
    // Depth first: this object's own components come before its children's, and the first child's
    // whole subtree before the second child. Without includeInactive, an inactive object ends the
    // search for everything below it.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Appends to out without clearing it, which lets the recursion collect into one vector. The
    // order is the same as in GetComponentInChildren.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (const auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts at this object itself, not at its parent, and pays no attention to active flags on
    // the way up.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    Component* GetComponentByTypeName(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

protected:
    void OnRenamed() override;

private:
    friend class World;
    void attach(std::unique_ptr<Component> c);
    // Adds without waking: a cloned tree is complete before any component wakes.
    Component* attachAsleep(std::unique_ptr<Component> c);
    void refreshActiveInHierarchy(bool parentActive);

    World* world_;
    Scene* scene_ = nullptr;  // set on roots
    Transform transform_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Stored rather than worked out on demand: the child searches read it directly instead of
    // walking up the parents, so it has to be refreshed when an ancestor's state changes.
    bool activeInHierarchy_ = true;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Scripts are often wired without some of their optional objects: those are left alone.
void SetActiveIfPresent(const Ref<GameObject>& object, bool active);

// Defined here rather than beside Component because the body needs the complete GameObject. A
// component with no owner yet finds nothing.
template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

// The usual engine verbs; each routes through the object's world.
void Destroy(Object* target, float delay = 0.0f);
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
