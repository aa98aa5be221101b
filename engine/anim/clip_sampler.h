#pragma once
// Applies a clip to an object tree at a time and fires the events a step of play crossed.
// Shared by Animation and Animator; keeps the resolved child targets between frames.
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/object/ref.h"

namespace engine {

class GameObject;

class ClipSampler {
public:
    // Sets every curve's property to its value at time t (clamped to the clip).
    void Apply(const AnimationClip& clip, GameObject& root, float t);

    // Moves time by delta under the wrap mode, firing the events crossed on the way (each once)
    // and applying the clip at the new time. Returns false when a non-looping play reached its end.
    bool Step(const AnimationClip& clip, WrapMode wrap, GameObject& root, float& time, float delta);

    // Forgets the resolved targets (after the hierarchy changed).
    void Reset() { targets_.clear(); }

private:
    GameObject* target(const AnimationClip& clip, std::size_t curve, GameObject& root);
    void fireEvents(const AnimationClip& clip, GameObject& root, float from, float to);
    void fire(const AnimationEvent& event, GameObject& root);

    struct Target {
        Ref<GameObject> object;
        bool resolved = false;
    };
    std::vector<Target> targets_;
    std::vector<const void*> warned_;
};

}  // namespace engine
