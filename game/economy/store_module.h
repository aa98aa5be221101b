#pragma once
// Owns the purchase-service stand-in for the run and delivers its answers once per frame, after
// the frame's game code, on the engine's real-time clock.
#include "engine/runtime/engine_module.h"
#include "sdk/store/store_sdk.h"

namespace engine {
class Engine;
}

class StoreModule : public engine::EngineModule {
public:
    explicit StoreModule(engine::Engine& engine);
    const char* moduleName() const override { return "store"; }
    void endFrame() override;

    sdk::StoreSdk& sdk() { return sdk_; }

    // The engine's module, added on first use (its receipts live beside the preference file).
    static StoreModule& Of(engine::Engine& engine);
    static sdk::StoreSdk& Sdk(engine::Engine& engine) { return Of(engine).sdk(); }

private:
    engine::Engine& engine_;
    sdk::StoreSdk sdk_;
};
