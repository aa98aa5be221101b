#pragma once

namespace engine {

// A service that takes part in the frame (physics, input, UI, audio, animation, SDK pumps).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual const char* moduleName() const = 0;
    // After the clock advanced, before any component runs: input and gestures.
    virtual void beginFrame() {}
    // One fixed step of the simulation, after every FixedUpdate of that step.
    virtual void fixedStep(float /*step*/) {}
    // After Update, before the scheduled calls: animation sampling.
    virtual void afterUpdate() {}
    // After LateUpdate: layout.
    virtual void lateFrame() {}
    // After destruction and scene switches: outside-service pumps.
    virtual void endFrame() {}
};

}  // namespace engine
