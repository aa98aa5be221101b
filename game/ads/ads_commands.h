#pragma once
// The driver's ad commands: "ads" (what the SDK and the ad state say), "ads_finish" (close the
// full-screen ad on screen, after its reward or without) and "ads_profile" (change the simulation).
namespace engine {
class Engine;
class AutomationDriver;
}  // namespace engine

void AddAdsCommands(engine::Engine& engine, engine::AutomationDriver& driver);
