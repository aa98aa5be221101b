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
    ClipSampler() = default;
    // A copy (a cloned object) resolves its own targets.
    ClipSampler(const ClipSampler&) {}
    ClipSampler& operator=(const ClipSampler&) {
        Reset();
        return *this;
    }

    // Sets every curve's property to its value at time t (clamped to the clip).
    void Apply(const AnimationClip& clip, GameObject& root, float t);

    // Moves time by delta under the wrap mode, firing the events crossed on the way (each once)
    // and applying the clip at the new time. Returns false when a non-looping play reached its end.
    bool Step(const AnimationClip& clip, WrapMode wrap, GameObject& root, float& time, float delta);

    // Forgets the resolved targets (after the hierarchy changed).
    void Reset() {
        targets_.clear();
        clip_ = nullptr;
        pingPongBackward_ = false;
        pingPongTurned_ = false;
    }

private:
    GameObject* target(const AnimationClip& clip, std::size_t curve, GameObject& root);
    // Queues the events between from and to (clip times) in the direction of travel; the start is
    // included unless openStart, the end only when closedEnd.
    void collectEvents(const AnimationClip& clip, float from, float to, bool closedEnd, bool openStart = false);
    void fire(const AnimationEvent& event, GameObject& root);

    struct Target {
        Ref<GameObject> object;
        bool resolved = false;
    };
    std::vector<Target> targets_;
    std::vector<const void*> warned_;
    std::vector<const AnimationEvent*> due_;
    const AnimationClip* clip_ = nullptr;
    bool pingPongBackward_ = false;
    bool pingPongTurned_ = false;  // the last step ended on a turn, whose event already fired
};

}  // namespace engine
