#include "game/ads/ad_sdk_module.h"

#include <memory>

#include "engine/platform/platform.h"
#include "engine/runtime/engine.h"

AdSdkModule::AdSdkModule(engine::Engine& engine) : engine_(engine) {
    // A full-screen ad of the mediation covers the game the way another app does: the game
    // goes to the background while it shows and comes back when it closes.
    for (sdk::AdFormat format : {sdk::AdFormat::Interstitial, sdk::AdFormat::Rewarded}) {
        sdk_.events(format).displayed.add([this](const sdk::AdInfo&) { engine_.platform().SetPaused(true); });
        sdk_.events(format).hidden.add([this](const sdk::AdInfo&) { engine_.platform().SetPaused(false); });
    }
}

void AdSdkModule::endFrame() { sdk_.pump(engine_.clock().realtimeSinceStartup()); }

AdSdkModule& AdSdkModule::Of(engine::Engine& engine) {
    if (auto* existing = engine.module<AdSdkModule>()) return *existing;
    auto module = std::make_unique<AdSdkModule>(engine);
    AdSdkModule& added = *module;
    engine.addModule(std::move(module));
    return added;
}
