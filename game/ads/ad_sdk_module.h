#pragma once
// Owns the mediation SDK for the run and delivers its events once per frame, after the
// frame's game code and scene switches, on the engine's real-time clock.
#include "engine/runtime/engine_module.h"
#include "sdk/mediation/mediation_sdk.h"

namespace engine {
class Engine;
}

class AdSdkModule : public engine::EngineModule {
public:
    explicit AdSdkModule(engine::Engine& engine);
    const char* moduleName() const override { return "mediation"; }
    void endFrame() override;

    sdk::MediationSdk& sdk() { return sdk_; }

    // The engine's module, added on first use.
    static AdSdkModule& Of(engine::Engine& engine);
    static sdk::MediationSdk& Sdk(engine::Engine& engine) { return Of(engine).sdk(); }

private:
    engine::Engine& engine_;
    sdk::MediationSdk sdk_;
};
