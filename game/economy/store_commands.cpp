/*
 * Registers the driver commands that read and steer the simulated store. Each handler looks the
 * store up through StoreModule when it runs, so it works on the current state and not on that of
 * registration time. Bad arguments and refused actions leave as AutomationError, and a success
 * answers with a JSON object.
 */
#include "game/economy/store_commands.h"

#include <string>
#include <vector>

#include "engine/automation/driver.h"
#include "game/core/driver_answers.h"
#include "engine/runtime/engine.h"
#include "game/economy/purchaser.h"
#include "game/economy/store_module.h"

namespace {

// Starts from the reflected field values and adds IsInitialized, which is a method call and so is
// put in by hand. Without a purchaser the result is JSON null, and "store" still answers with the
// service's part.
engine::Json purchaserState() {
    const Purchaser* purchaser = Purchaser::Instance.get();
    if (!purchaser) return nullptr;
    engine::Json out = game::core::FieldValues(purchaser);
    out["IsInitialized"] = purchaser->IsInitialized();
    return out;
}

}  // namespace

void AddStoreCommands(engine::Engine& engine, engine::AutomationDriver& driver) {
    // The presence of "store" stands for all three commands, so a repeated call adds nothing.
    if (driver.hasCommand("store")) return;
    // The handlers keep this pointer after the function returns, so the engine must outlive the
    // driver's use of them.
    engine::Engine* e = &engine;
    driver.addCommand("store", "the purchase service's state (products, owned, the open sheet) and the purchaser's",
                      [e](const engine::Json&) {
                          return engine::Json{{"sdk", StoreModule::Sdk(*e).toJson()}, {"Purchaser", purchaserState()}};
                      });

    driver.addCommand("store_finish", "{buy:true|false}: answers the store sheet on screen with buy or cancel",
                      [e](const engine::Json& r) {
                          const engine::Json& buy = engine::AutomationDriver::Arg(r, "buy");
                          // Only a real boolean passes: 1 or "true" is refused before the sheet is
                          // touched.
                          if (!buy.is_boolean()) throw engine::AutomationError("\"buy\" must be true or false");
                          sdk::StoreSdk& store = StoreModule::Sdk(*e);
                          // Taken before the answer is given, so the reply can still name the
                          // product once the sheet has been dealt with.
                          const auto sheet = store.sheet();
                          if (!sheet) throw engine::AutomationError("no store sheet is open");
                          store.answerSheet(buy.get<bool>());
                          return engine::Json{{"productId", sheet->productId}, {"buy", buy.get<bool>()}};
                      });

    driver.addCommand("store_profile", "{profile:{...}}: changes the store simulation; every problem is answered",
                      [e](const engine::Json& r) {
                          const engine::Json& patch = engine::AutomationDriver::Arg(r, "profile");
                          if (!patch.is_object()) throw engine::AutomationError("\"profile\" must be an object");
                          sdk::StoreSdk& store = StoreModule::Sdk(*e);
                          const std::vector<std::string> errors = store.applyProfile(patch);
                          // All problems go into one message, so a caller can correct the whole
                          // patch at once.
                          if (!errors.empty()) throw engine::AutomationError("profile not applied: " + game::core::JoinProblems(errors));
                          return engine::Json{{"profile", sdk::toJson(store.profile())}};
                      });
}
