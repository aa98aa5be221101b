#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

class Engine;

// Owns the loaded scenes and runs the lifecycle of every object and component in them.
class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }

    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // place runs on the copy before any of its components wakes up.
    GameObject* Clone(const GameObject& original, GameObject* parent,
                      const std::function<void(GameObject&)>& place = nullptr);

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Replaces the active scene by an empty one; everything not persistent is destroyed now.
    Scene& ResetActiveScene(const std::string& name, int buildIndex);
    void MoveToPersistent(GameObject* root);

    void Destroy(Object* target, float delay);
    void DestroyImmediate(Object* target);

    // Frame passes, in the engine's order.
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDestroys();

    // Lookups over the loaded scenes (active first, then persistent).
    GameObject* Find(const std::string& name) const;
    GameObject* FindByPath(std::string_view path) const;
    std::vector<GameObject*> Roots() const;
    std::string PathOf(const GameObject* object) const;
    // Every object of both scenes, parents before children, none that is being destroyed.
    template <class Fn>
    void ForEachObject(Fn&& fn, bool includeInactive = true) const {
        ForEachObjectUntil([&](GameObject& o) {
            if (includeInactive || o.activeInHierarchy()) fn(o);
            return false;
        });
    }
    // The same walk, stopped as soon as fn returns true.
    template <class Fn>
    void ForEachObjectUntil(Fn&& fn) const {
        // Straight over both root lists: a copy of them would cost an allocation on every search.
        for (const auto* roots : {&active_->roots, &persistent_->roots})
            for (std::size_t i = 0; i < roots->size(); ++i)
                if (WalkUntil(*(*roots)[i], fn)) return;
    }
    GameObject* FindById(std::uint64_t id) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObjectUntil([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return false;
            found = o.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject(
            [&](GameObject& o) {
                if (!includeInactive && !o.activeInHierarchy()) return;
                for (auto* c : o.GetComponents<T>()) out.push_back(c);
            },
            true);
        return out;
    }
    std::vector<Component*> FindComponentsByTypeName(const std::string& typeName, bool includeInactive) const;

    std::size_t componentCount() const;

    // Changes whenever an object or component comes or goes, is shown or hidden, is renamed or
    // moves in the hierarchy: passes that cache what the hierarchy holds compare it.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void noteStructureChange() { ++structureVersion_; }

    // Internal: called by GameObject.
    void OnComponentAttached(Component* c);
    void OnActiveChanged(GameObject& object, bool nowActive);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);

private:
    template <class Fn>
    static bool WalkUntil(GameObject& o, Fn& fn) {
        if (o.pendingDestroy()) return false;
        if (fn(o)) return true;
        for (std::size_t i = 0; i < o.children_.size(); ++i)
            if (WalkUntil(*o.children_[i], fn)) return true;
        return false;
    }
    struct CloneScratch {
        std::vector<std::pair<const Object*, Object*>> copies;  // original to copy
        std::vector<std::pair<GameObject*, std::unique_ptr<Component>>> parts;  // in waking order
        std::vector<Component*> woken;
    };
    std::unique_ptr<GameObject> CopyTree(const GameObject& src, CloneScratch& scratch);
    static void SettleActive(GameObject& o, bool parentActive);
    void Detach(GameObject* object, std::unique_ptr<GameObject>& out);
    void TearDown(GameObject& object);
    void TearDownComponent(Component& c);
    void Unregister(Component* c);
    void Compact();
    void runUpdatePass(std::vector<Component*>& list, void (Component::*hook)());
    void QueueStart(Component* c);
    // Min-heap order for the std heap algorithms, which keep the largest on top.
    static bool StartsLater(const Component* a, const Component* b);

    struct Delayed {
        std::shared_ptr<LifeToken> target;
        double at;
    };

    Engine& engine_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<Component*> fixed_;
    std::vector<Component*> updates_;
    std::vector<Component*> lates_;
    // Only what attach, activation or enabling made startable is looked at, earliest added
    // first (a min-heap on startOrder_): components waiting on hidden objects cost nothing.
    std::vector<Component*> startQueue_;
    std::vector<Component*> startDeferred_;
    std::uint64_t nextStartOrder_ = 0;
    std::size_t registeredCount_ = 0;
    std::vector<std::shared_ptr<LifeToken>> destroyQueue_;
    std::vector<Delayed> delayed_;
    // Which lists hold components that left; the others are not walked.
    bool needsCompact_ = false;
    int updatePasses_ = 0;
    bool fixedGone_ = false, updatesGone_ = false, latesGone_ = false, queueGone_ = false;
    std::uint64_t structureVersion_ = 1;
    CloneScratch cloneSpare_;
    struct Graves {
        std::vector<std::shared_ptr<LifeToken>> batch;
        std::vector<std::unique_ptr<GameObject>> objects;
        std::vector<std::unique_ptr<Component>> components;
    };
    Graves gravesSpare_;
};

}  // namespace engine
