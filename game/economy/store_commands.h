#pragma once
// The driver's store commands: "store" (what the purchase service and the purchaser say),
// "store_finish" (buy or cancel on the open store sheet) and "store_profile" (change the
// simulation).
namespace engine {
class Engine;
class AutomationDriver;
}  // namespace engine

void AddStoreCommands(engine::Engine& engine, engine::AutomationDriver& driver);
