#include "game/ads/ad_sdk_module.h"

#include <memory>

#include "engine/runtime/engine.h"

void AdSdkModule::endFrame() { sdk_.pump(engine_.clock().realtimeSinceStartup()); }

AdSdkModule& AdSdkModule::Of(engine::Engine& engine) {
    if (auto* existing = engine.module<AdSdkModule>()) return *existing;
    auto module = std::make_unique<AdSdkModule>(engine);
    AdSdkModule& added = *module;
    engine.addModule(std::move(module));
    return added;
}
