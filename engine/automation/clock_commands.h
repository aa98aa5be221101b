#pragma once
// The driver's wall-clock commands: "clock" (read) and "clock_set" (put the calendar time
// anywhere, or move it on).
namespace engine {
class Engine;
class AutomationDriver;

void AddClockCommands(Engine& engine, AutomationDriver& driver);
}  // namespace engine
