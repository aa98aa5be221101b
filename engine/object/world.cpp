/*
 * Runs object and component lifecycles over two scenes, the active one and the persistent one. A
 * component enters through OnComponentAttached, which lists it by the hooks it has, queues its
 * Start and wakes it; the frame passes then walk those lists. Leaving takes two steps: Destroy
 * only marks and queues, and ProcessDestroys later makes the last calls, detaches the memory, has
 * Compact clean the raw pointer lists and only then frees. Hooks may call back into the world at
 * nearly every point, so flags are set before a hook runs and loops go by index.
 */
#include "engine/object/world.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {
// Component::isActiveAndEnabled, inlined for the passes that ask it of every listed component.
bool shownAndEnabled(const Component& c) {
    return c.enabled() && c.gameObject() && c.gameObject()->activeInHierarchy();
}
}  // namespace

World::World(Engine& engine)
    : engine_(engine), active_(std::make_unique<Scene>()), persistent_(std::make_unique<Scene>()) {
    persistent_->name = "DontDestroyOnLoad";
    persistent_->persistent = true;
}

World::~World() {
    // Tear down without lifecycle calls into half-dead systems: just free.
    active_.reset();
    persistent_.reset();
}

// A new object has no components yet, so its active flag is copied from the parent directly, with
// no OnActiveChanged pass.
GameObject* World::CreateObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, name);
    GameObject* raw = obj.get();
    noteStructureChange();
    if (parent) {
        raw->parent_ = parent;
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(obj));
    } else {
        // The scene is set here on a root only; a child is reached through its parent, and Detach
        // picks the owning list by the same distinction.
        raw->scene_ = active_.get();
        active_->roots.push_back(std::move(obj));
    }
    return raw;
}

// The order matters: QueueStart refuses an unregistered component and the heap sorts by
// startOrder_, so both are set before it. Awake runs at once, even when the object is hidden; only
// OnEnable depends on the active state.
void World::OnComponentAttached(Component* c) {
    c->createdFrame_ = engine_.clock().frameCount();
    c->registered_ = true;
    ++registeredCount_;
    if (c->hooks_.fixedUpdate) fixed_.push_back(c);
    if (c->hooks_.update) updates_.push_back(c);
    if (c->hooks_.lateUpdate) lates_.push_back(c);
    c->startOrder_ = ++nextStartOrder_;
    QueueStart(c);
    noteStructureChange();
    c->awoken_ = true;
    c->Awake();
    // Asked after Awake, which may itself have disabled, hidden or destroyed the component;
    // OnEnable is then left out.
    if (c->isActiveAndEnabled() && !c->pendingDestroy()) {
        c->enableCalled_ = true;
        c->OnEnable();
    }
}

// Brings the components of this one object in line with its new state. enableCalled_ remembers
// which half of the OnEnable/OnDisable pair ran last, so a repeated change to the same state calls
// nothing.
void World::OnActiveChanged(GameObject& object, bool nowActive) {
    noteStructureChange();
    // By index with the size read anew, because a hook may add a component and move the vector's
    // storage.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        // A component that Clone attached but has not woken yet is passed over;
        // OnComponentAttached makes its first calls.
        if (!c->enabled_ || !c->awoken_) continue;
        if (nowActive) QueueStart(c);
        if (nowActive && !c->enableCalled_) {
            c->enableCalled_ = true;
            c->OnEnable();
        } else if (!nowActive && c->enableCalled_) {
            c->enableCalled_ = false;
            engine_.scheduler().stopAllCoroutines(c);
            c->OnDisable();
        }
    }
}

void World::EnableComponent(Component* c) {
    // Queued even if the object is hidden: RunPendingStarts then drops it, and OnActiveChanged
    // queues it again when the object is shown.
    QueueStart(c);
    if (c->owner_ && c->owner_->activeInHierarchy() && !c->enableCalled_) {
        c->enableCalled_ = true;
        c->OnEnable();
    }
}

void World::DisableComponent(Component* c) {
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
}

// Copies one object and its subtree, nothing woken: each copy is listed in the scratch.
std::unique_ptr<GameObject> World::CopyTree(const GameObject& src, CloneScratch& scratch) {
    auto dst = std::make_unique<GameObject>(*this, src.name());
    // Objects and components both go into the pairs, since a reference field may point at either
    // kind.
    scratch.copies.emplace_back(&src, dst.get());
    dst->tag_ = src.tag_;
    dst->layer_ = src.layer_;
    dst->activeSelf_ = src.activeSelf_;
    dst->transform_.setLocalPosition(src.transform_.localPosition());
    dst->transform_.setLocalRotation(src.transform_.localRotation());
    dst->transform_.setLocalScale(src.transform_.localScale());
    dst->components_.reserve(src.components_.size());
    for (const auto& c : src.components_) {
        if (c->pendingDestroy()) continue;
        auto copy = c->cloneComponent();
        if (!copy) {
            Log::warning("cannot copy component " + c->typeName() + " of " + src.name());
            continue;
        }
        scratch.copies.emplace_back(c.get(), copy.get());
        // The parts stay outside the new object until Clone has remapped them. An object's own
        // parts are listed before those of its children, which makes parents wake first.
        scratch.parts.emplace_back(dst.get(), std::move(copy));
    }
    dst->children_.reserve(src.children_.size());
    for (const auto& ch : src.children_) {
        if (ch->pendingDestroy()) continue;
        auto childCopy = CopyTree(*ch, scratch);
        childCopy->parent_ = dst.get();
        dst->children_.push_back(std::move(childCopy));
    }
    return dst;
}

// Active flags top-down, without lifecycle calls: nothing is attached yet.
void World::SettleActive(GameObject& o, bool parentActive) {
    // With a hidden parent the result is false whatever activeSelf_ says, and that false is handed
    // down, so one hidden ancestor hides the whole subtree.
    o.activeInHierarchy_ = parentActive && o.activeSelf_;
    for (auto& ch : o.children_) SettleActive(*ch, o.activeInHierarchy_);
}

// Works in stages: copy the tree, hook it in, settle the active flags, let place adjust it,
// redirect references, attach every component, and only then wake them. The first Awake therefore
// already finds the complete copy with its references in order.
GameObject* World::Clone(const GameObject& original, GameObject* parent,
                         const std::function<void(GameObject&)>& place) {
    // The buffers of the last copy, taken over: a component that copies in its Awake gets fresh ones.
    CloneScratch scratch = std::move(cloneSpare_);
    scratch.copies.clear();
    scratch.parts.clear();
    scratch.woken.clear();

    auto root = CopyTree(original, scratch);
    GameObject* raw = root.get();
    noteStructureChange();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(root));
    } else {
        raw->scene_ = active_.get();
        active_->roots.push_back(std::move(root));
    }
    SettleActive(*raw, parent ? parent->activeInHierarchy_ : true);
    if (place) place(*raw);

    auto& copies = scratch.copies;
    // Sorted by the original's address so that remap can use a binary search instead of scanning
    // all pairs for each reference.
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::function<Object*(Object*)> remap = [&copies](Object* target) -> Object* {
        auto it = std::lower_bound(copies.begin(), copies.end(), target,
                                   [](const auto& entry, const Object* key) { return entry.first < key; });
        // A reference to something inside the copied tree becomes its copy; one that points
        // outside it, or null, comes back unchanged.
        return it != copies.end() && it->first == target ? it->second : target;
    };
    for (auto& [obj, c] : scratch.parts)
        for (const auto& f : c->typeInfo().fields)
            if (f.remapRef) f.remapRef(c.get(), remap);
    for (auto& [obj, c] : scratch.parts) scratch.woken.push_back(obj->attachAsleep(std::move(c)));
    scratch.parts.clear();
    for (std::size_t i = 0; i < scratch.woken.size(); ++i) {
        Component* c = scratch.woken[i];
        // An Awake earlier in this loop may have marked a later component for destruction; that
        // one is never woken.
        if (c->owner_ && !c->pendingDestroy()) OnComponentAttached(c);
    }
    scratch.woken.clear();
    cloneSpare_ = std::move(scratch);
    return raw;
}

// The roots are listed first because TearDown runs hooks that can add to the scene's own list.
// Compact must come before the scene is replaced: replacing it frees the components that the pass
// lists still point to.
Scene& World::ResetActiveScene(const std::string& name, int buildIndex) {
    std::vector<GameObject*> roots;
    for (auto& r : active_->roots) roots.push_back(r.get());
    for (GameObject* r : roots) TearDown(*r);
    needsCompact_ = true;
    Compact();
    active_ = std::make_unique<Scene>();
    active_->name = name;
    active_->buildIndex = buildIndex;
    return *active_;
}

void World::MoveToPersistent(GameObject* object) {
    if (!object) return;
    if (object->parent_) {
        Log::warning("only root objects can survive scene loads: " + object->name());
        return;
    }
    // Only the owning pointer changes lists, so the object's address and all pointers to it stay
    // valid, and no lifecycle call is made.
    Scene* from = object->scene_;
    if (!from || from == persistent_.get()) return;
    auto it = std::find_if(from->roots.begin(), from->roots.end(), [object](auto& r) { return r.get() == object; });
    if (it == from->roots.end()) return;
    noteStructureChange();
    persistent_->roots.push_back(std::move(*it));
    from->roots.erase(it);
    object->scene_ = persistent_.get();
}

void World::Destroy(Object* target, float delay) {
    if (!target || target->pendingDestroy()) return;
    // A delayed target is not marked, so it lives on normally and can still be destroyed sooner.
    // At time 10 a delay of 2.5 stores 12.5, and the first ProcessDestroys at or after that takes
    // it. Zero and negative delays go straight to the queue.
    if (delay > 0.0f) {
        delayed_.push_back({target->lifeToken(), engine_.clock().time() + delay});
        return;
    }
    target->markPendingDestroy();
    destroyQueue_.push_back(target->lifeToken());
}

// Flushes the whole queue, not just this target: everything destroyed earlier and still waiting
// goes now too, as do delayed targets that are due.
void World::DestroyImmediate(Object* target) {
    if (!target) return;
    Destroy(target, 0.0f);
    ProcessDestroys();
}

// OnDisable comes before OnDestroy, and only if an OnEnable is still open. The scheduler and the
// lists forget the component after its hooks, while its memory is still there.
void World::TearDownComponent(Component& c) {
    noteStructureChange();
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
    c.OnDestroy();
    engine_.scheduler().forget(&c);
    Unregister(&c);
}

// Lifecycle end for a whole subtree, then the tokens die; memory goes with the owner.
void World::TearDown(GameObject& object) {
    // Children end before their parent's components. The pending mark set first hides the subtree
    // from the world's searches while the hooks run, and tokens are released last, so they still
    // lead to their objects during every OnDestroy of this subtree.
    noteStructureChange();
    object.markPendingDestroy();
    for (std::size_t i = 0; i < object.children_.size(); ++i) TearDown(*object.children_[i]);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        c.markPendingDestroy();
        TearDownComponent(c);
    }
    for (auto& c : object.components_) c->releaseToken();
    object.releaseToken();
}

// Lists drop the component at the next Compact, which runs before its memory is freed.
void World::Unregister(Component* c) {
    // The registered_ flag makes a second call harmless to the count, and it is also what Compact
    // tests to find the entries to drop.
    if (!c->registered_) return;
    c->registered_ = false;
    --registeredCount_;
    needsCompact_ = true;
    fixedGone_ = fixedGone_ || c->hooks_.fixedUpdate;
    updatesGone_ = updatesGone_ || c->hooks_.update;
    latesGone_ = latesGone_ || c->hooks_.lateUpdate;
    queueGone_ = queueGone_ || c->startQueued_;
}

// Moves ownership from the parent's or scene's list into out without freeing anything; out is left
// untouched if the object is not in the list.
void World::Detach(GameObject* object, std::unique_ptr<GameObject>& out) {
    auto& list = object->parent_ ? object->parent_->children_ : object->scene_->roots;
    auto it = std::find_if(list.begin(), list.end(), [object](auto& r) { return r.get() == object; });
    if (it == list.end()) return;
    out = std::move(*it);
    list.erase(it);
}

void World::ProcessDestroys() {
    const double now = engine_.clock().time();
    for (auto& d : delayed_) {
        // The small tolerance lets a target fire on the frame that meets its time despite rounding
        // in the sum. Resetting the token marks the entry as used, and the erase below removes it
        // along with entries whose target has already died.
        if (d.target->object && d.at <= now + 1e-9) {
            Object* o = d.target->object;
            d.target.reset();
            Destroy(o, 0.0f);
        }
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const Delayed& d) { return !d.target || !d.target->object; }),
                   delayed_.end());
    if (destroyQueue_.empty()) {
        Compact();
        return;
    }
    // The buffers of the last pass, taken over (one started from an OnDestroy gets fresh ones).
    Graves graves = std::move(gravesSpare_);
    auto& graveyard = graves.objects;
    auto& componentGraveyard = graves.components;
    auto& batch = graves.batch;
    // OnDestroy may destroy more; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        batch.clear();
        // Swapping gives this loop a batch that cannot change under it; what the hooks destroy
        // lands in destroyQueue_ and is taken in the next round.
        batch.swap(destroyQueue_);
        for (const auto& token : batch) {
            Object* o = token->object;
            if (!o) continue;  // already gone with a parent
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                // Torn down before it is detached, so its hooks still see it in its place in the
                // hierarchy.
                TearDown(*go);
                std::unique_ptr<GameObject> holder;
                Detach(go, holder);
                graveyard.push_back(std::move(holder));
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                GameObject* owner = c->owner_;
                TearDownComponent(*c);
                c->releaseToken();
                auto& comps = owner->components_;
                auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
                if (it != comps.end()) {
                    // Kept alive here, not freed, because the pass lists may hold its pointer
                    // until Compact runs.
                    componentGraveyard.push_back(std::move(*it));
                    comps.erase(it);
                }
            }
        }
    }
    batch.clear();
    Compact();
    // The graveyards free their contents here, after the lists forgot them.
    graveyard.clear();
    componentGraveyard.clear();
    gravesSpare_ = std::move(graves);
}

void World::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    auto gone = [](Component* c) { return c == nullptr || !c->registered_; };
    auto drop = [&](std::vector<Component*>& list, bool& any) {
        if (!any) return;
        if (updatePasses_ > 0) {
            // An update pass walks these lists by index: clear the places, shorten them later.
            std::replace_if(list.begin(), list.end(), gone, nullptr);
            // Compact cleared this flag on entry; setting it again, with the list's own flag left
            // on, lets the call at the end of the pass do the real shortening.
            needsCompact_ = true;
            return;
        }
        any = false;
        list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
    };
    drop(fixed_, fixedGone_);
    drop(updates_, updatesGone_);
    drop(lates_, latesGone_);
    if (queueGone_) {
        // A Start that destroys at once runs this in the middle of the pass.
        startDeferred_.erase(std::remove_if(startDeferred_.begin(), startDeferred_.end(), gone), startDeferred_.end());
        drop(startQueue_, queueGone_);
        std::make_heap(startQueue_.begin(), startQueue_.end(), StartsLater);
    }
}

void World::QueueStart(Component* c) {
    // startQueued_ keeps a component from being in the heap twice, however often it is shown or
    // enabled before it starts.
    if (c->started_ || c->startQueued_ || !c->registered_) return;
    c->startQueued_ = true;
    startQueue_.push_back(c);
    std::push_heap(startQueue_.begin(), startQueue_.end(), StartsLater);
}

// Visits the queued components as a walk over every waiting one in the order they were added
// would: one shown by an earlier Start in this pass still starts in it, one passed already
// waits for the next frame, and one added during the pass starts from the next frame on.
void World::RunPendingStarts() {
    if (startQueue_.empty()) return;
    const long long frame = engine_.clock().frameCount();
    const std::uint64_t lastBeforePass = nextStartOrder_;
    std::uint64_t reached = 0;
    startDeferred_.clear();
    while (!startQueue_.empty()) {
        std::pop_heap(startQueue_.begin(), startQueue_.end(), StartsLater);
        Component* c = startQueue_.back();
        startQueue_.pop_back();
        // Three reasons to wait: added during this pass, already passed by, or created this frame.
        // If the component with order 5 has just started and showed 3 and 6, then 3 is below
        // reached and waits, while 6 still starts now.
        if (c->startOrder_ > lastBeforePass || c->startOrder_ < reached || c->createdFrame_ >= frame) {
            startDeferred_.push_back(c);
            continue;
        }
        reached = c->startOrder_;
        // Cleared before the checks, so a hidden or disabled component leaves the queue for good
        // and can be queued again once it is shown or enabled.
        c->startQueued_ = false;
        if (!c->registered_ || c->pendingDestroy() || c->started_ || !shownAndEnabled(*c)) continue;
        c->started_ = true;
        c->Start();
    }
    // Pushed back directly, not through QueueStart, which would refuse them: their startQueued_ is
    // still set.
    for (Component* c : startDeferred_) {
        startQueue_.push_back(c);
        std::push_heap(startQueue_.begin(), startQueue_.end(), StartsLater);
    }
    startDeferred_.clear();
}

bool World::StartsLater(const Component* a, const Component* b) { return a->startOrder_ > b->startOrder_; }

// Components added during the pass wait for the next one; one destroyed at once during it
// leaves an empty place, so the walk neither skips a component nor reads past the list.
void World::runUpdatePass(std::vector<Component*>& list, void (Component::*hook)()) {
    ++updatePasses_;
    // The size is read once, so later additions are left out. The list cannot get shorter
    // meanwhile, as Compact only clears places while updatePasses_ is above zero.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->registered_ && c->started_ && shownAndEnabled(*c)) (c->*hook)();
    }
    --updatePasses_;
    // Runs after the counter went down, so the outermost pass is the one that removes the cleared
    // places.
    Compact();
}

void World::RunFixedUpdate() {
    runUpdatePass(fixed_, &Component::FixedUpdate);
}
void World::RunUpdate() {
    runUpdatePass(updates_, &Component::Update);
}
void World::RunLateUpdate() {
    runUpdatePass(lates_, &Component::LateUpdate);
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    for (auto& r : active_->roots)
        if (!r->pendingDestroy()) out.push_back(r.get());
    for (auto& r : persistent_->roots)
        if (!r->pendingDestroy()) out.push_back(r.get());
    return out;
}

// Returns the first match in walk order and sees only active objects, unlike FindById and
// FindByPath, which also return hidden ones.
GameObject* World::Find(const std::string& name) const {
    GameObject* found = nullptr;
    ForEachObjectUntil([&](GameObject& o) {
        if (o.activeInHierarchy() && o.name() == name) found = &o;
        return found != nullptr;
    });
    return found;
}

GameObject* World::FindById(std::uint64_t id) const {
    GameObject* found = nullptr;
    ForEachObjectUntil([&](GameObject& o) {
        if (o.instanceId() == id) found = &o;
        return found != nullptr;
    });
    return found;
}

GameObject* World::FindByPath(std::string_view path) const {
    std::string_view p = path;
    if (!p.empty() && p[0] == '/') p.remove_prefix(1);
    const std::size_t slash = p.find('/');
    // For "/A/B/C" the leading slash goes, first is "A" and "B/C" is left to FindChild. If several
    // roots are called "A", the next one is tried when the rest is not found below the first.
    const std::string_view first = p.substr(0, slash);
    for (const auto* roots : {&active_->roots, &persistent_->roots})
        for (const auto& r : *roots) {
            if (r->pendingDestroy() || r->name() != first) continue;
            if (slash == std::string_view::npos) return r.get();
            if (GameObject* hit = r->FindChild(p.substr(slash + 1))) return hit;
        }
    return nullptr;
}

std::string World::PathOf(const GameObject* object) const {
    if (!object) return {};
    std::string out = object->name();
    // Grows from the object upwards: "C", then "B/C", then "A/B/C", with no leading slash.
    // FindByPath takes this form.
    for (const GameObject* p = object->parent(); p; p = p->parent()) out = p->name() + "/" + out;
    return out;
}

// Compares the exact type name, so asking for a base class does not return components of derived
// types.
std::vector<Component*> World::FindComponentsByTypeName(const std::string& typeName, bool includeInactive) const {
    std::vector<Component*> out;
    ForEachObject(
        [&](GameObject& o) {
            for (const auto& c : o.components())
                if (!c->pendingDestroy() && c->typeName() == typeName) out.push_back(c.get());
        },
        includeInactive);
    return out;
}

std::size_t World::componentCount() const { return registeredCount_; }

}  // namespace engine
