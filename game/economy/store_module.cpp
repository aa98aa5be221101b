/*
 * Ties the store service to the engine: receipts go beside the preferences, and pending answers
 * are pumped at each frame's end.
 */
#include "game/economy/store_module.h"

#include <filesystem>
#include <memory>

#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"

namespace {

constexpr const char* kReceiptsFile = "store_receipts.json";

// "save/prefs.json" gives "save/store_receipts.json"; an empty or ":memory:" path gives an empty
// one.
std::string receiptsPathBeside(const std::string& prefsPath) {
    if (prefsPath.empty() || prefsPath == ":memory:") return {};
    return (std::filesystem::path(prefsPath).parent_path() / kReceiptsFile).string();
}

}  // namespace

StoreModule::StoreModule(engine::Engine& engine) : engine_(engine) {
    sdk_.setReceiptsFile(receiptsPathBeside(engine.prefs().path()));
}

void StoreModule::endFrame() { sdk_.pump(engine_.clock().realtimeSinceStartup()); }

StoreModule& StoreModule::Of(engine::Engine& engine) {
    if (auto* existing = engine.module<StoreModule>()) return *existing;
    auto module = std::make_unique<StoreModule>(engine);
    // Taken before the move; the heap object keeps its address when ownership passes on.
    StoreModule& added = *module;
    engine.addModule(std::move(module));
    return added;
}
