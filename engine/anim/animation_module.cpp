/*
 * Keeps lists of the enabled animations, animators and particle systems and advances them once per
 * afterUpdate. The components enter and leave these lists through add and remove, which may be
 * called while a pass is running. During a pass a removal just clears the slot, so indexes stay
 * valid, and the empty slots are squeezed out when it ends.
 */
#include "engine/anim/animation_module.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/runtime/engine.h"

namespace engine {

AnimationModule::AnimationModule(Engine& engine) : engine_(engine) {}

void AnimationModule::afterUpdate() {
    Advance(engine_.clock().deltaTime(), engine_.clock().unscaledDeltaTime());
}

void AnimationModule::Advance(float scaledDt, float unscaledDt) {
    // While this is set, remove() leaves null slots and does not shift the lists under the loops
    // below.
    advancing_ = true;
    // Lists may grow while they run (an event enables another animation): those wait a frame.
    for (std::size_t i = 0, n = animations_.size(); i < n; ++i)
        if (Animation* a = animations_[i]) a->Advance(a->unscaledTime ? unscaledDt : scaledDt);
    // The length is read here, so an Animator that an Animation's event enabled a moment ago still
    // runs in this pass.
    for (std::size_t i = 0, n = animators_.size(); i < n; ++i)
        if (Animator* a = animators_[i]) a->Advance(a->unscaledTime ? unscaledDt : scaledDt);
    for (std::size_t i = 0, n = particles_.size(); i < n; ++i)
        if (ParticleSystem* p = particles_[i]) p->Simulate(p->unscaledTime ? unscaledDt : scaledDt);
    advancing_ = false;
    compact(animations_, animationsDirty_);
    compact(animators_, animatorsDirty_);
    compact(particles_, particlesDirty_);
}

template <class T>
void AnimationModule::removeFrom(std::vector<T*>& list, T* item, bool& dirty) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = nullptr;
    dirty = true;
}

template <class T>
void AnimationModule::compact(std::vector<T*>& list, bool& dirty) {
    if (!dirty) return;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    dirty = false;
}

// Adding twice has no effect. A component removed and added again within a pass gets a new slot at
// the end, since its old one is null.
void AnimationModule::add(Animation* a) {
    if (std::find(animations_.begin(), animations_.end(), a) == animations_.end()) animations_.push_back(a);
}
void AnimationModule::remove(Animation* a) {
    removeFrom(animations_, a, animationsDirty_);
    if (!advancing_) compact(animations_, animationsDirty_);
}
void AnimationModule::add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}
void AnimationModule::remove(Animator* a) {
    removeFrom(animators_, a, animatorsDirty_);
    if (!advancing_) compact(animators_, animatorsDirty_);
}
void AnimationModule::add(ParticleSystem* p) {
    if (std::find(particles_.begin(), particles_.end(), p) == particles_.end()) particles_.push_back(p);
}
void AnimationModule::remove(ParticleSystem* p) {
    removeFrom(particles_, p, particlesDirty_);
    if (!advancing_) compact(particles_, particlesDirty_);
}

}  // namespace engine
