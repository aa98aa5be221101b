#pragma once
// Samples animations and animators and simulates particle effects once a frame, after Update,
// with game time (time scale 0 freezes them) unless a component asks for unscaled time.
#include <vector>

#include "engine/runtime/engine_module.h"

namespace engine {

class Engine;
class Animation;
class Animator;
class ParticleSystem;

class AnimationModule : public EngineModule {
public:
    explicit AnimationModule(Engine& engine);
    const char* moduleName() const override { return "animation"; }
    void afterUpdate() override;

    // Advances every enabled animation, animator and particle effect by the given times.
    void Advance(float scaledDt, float unscaledDt);

    // The particle effects that are enabled on active objects (the renderer draws their particles).
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

    // Called by the components when they are enabled and disabled.
    void add(Animation* a);
    void remove(Animation* a);
    void add(Animator* a);
    void remove(Animator* a);
    void add(ParticleSystem* p);
    void remove(ParticleSystem* p);

private:
    template <class T>
    static void removeFrom(std::vector<T*>& list, T* item, bool& dirty);
    template <class T>
    static void compact(std::vector<T*>& list, bool& dirty);

    Engine& engine_;
    std::vector<Animation*> animations_;
    std::vector<Animator*> animators_;
    std::vector<ParticleSystem*> particles_;
    bool animationsDirty_ = false, animatorsDirty_ = false, particlesDirty_ = false;
    bool advancing_ = false;
};

}  // namespace engine
