#pragma once
// The driver's commands of the outside services: "analytics" (the last events sent),
// "remote_config" (what the remote-configuration service holds; change its simulation) and
// "audio_ads" (the audio-ad SDK; change its simulation or skip the playing ad).
namespace engine {
class Engine;
class AutomationDriver;
}  // namespace engine

void AddServiceCommands(engine::Engine& engine, engine::AutomationDriver& driver);
