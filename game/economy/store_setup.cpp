/*
 * Sets the store up in two stages. RegisterStore creates the module, loads the simulation profile
 * into it and adds the driver commands if a driver exists; BuildStoreObjects later puts the
 * purchaser and the sheet overlay into the world.
 */
#include "engine/platform/assets_dir.h"
#include "game/economy/store_setup.h"

#include "engine/automation/driver.h"
#include "engine/log/log.h"
#include "engine/runtime/command_line.h"
#include "engine/runtime/engine.h"
#include "game/economy/privacy_dialoge_manager.h"
#include "game/economy/purchaser.h"
#include "game/economy/store_commands.h"
#include "game/economy/store_module.h"
#include "game/economy/store_sheet_overlay.h"

std::vector<std::string> LoadStoreProfile(engine::Engine& engine, const std::string& path) {
    sdk::StoreSdk& store = StoreModule::Sdk(engine);
    std::vector<std::string> errors = store.loadProfileFile(path);
    // A failing shipped profile is not tried again, since the fallback would load the same file.
    if (errors.empty() || path == ShippedStoreProfile()) {
        for (const std::string& e : errors) engine::Log::error(e);
        return errors;
    }
    for (const std::string& e : errors) engine::Log::error(e);
    engine::Log::error("the store simulation profile " + path + " is not usable; the shipped profile " +
                       ShippedStoreProfile() + " is used instead");
    store.loadProfileFile(ShippedStoreProfile());
    // These are the requested profile's problems, so a non-empty result can still mean that the
    // shipped profile was loaded.
    return errors;
}

void RegisterStore(engine::Engine& engine, const engine::CommandLine& options) {
    StoreModule::Of(engine);
    PrivacyDialogeManager::RegisterStatics();
    LoadStoreProfile(engine, options.storeProfile.empty() ? ShippedStoreProfile() : options.storeProfile);
    if (auto* driver = engine.module<engine::AutomationDriver>()) AddStoreCommands(engine, *driver);
}

std::string ShippedStoreProfile() { return engine::AssetPath("sim/store.json"); }

// The overlay's Build already runs one Update, which looks for the purchaser, so the purchaser is
// built first.
void BuildStoreObjects(engine::Engine& engine) {
    Purchaser::Build(engine.world());
    StoreSheetOverlay::Build(engine.world());
}
