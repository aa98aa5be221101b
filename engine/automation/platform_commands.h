#pragma once
// The driver's platform commands: "network" (reachability) and "app_pause" (background).
namespace engine {
class Engine;
class AutomationDriver;

void AddPlatformCommands(Engine& engine, AutomationDriver& driver);
}  // namespace engine
