#pragma once
// The persistent ad object of the splash scene (analytics and remote settings, device settings,
// the ad controller and the reward dispatcher), its dialog templates and the test-ad overlay.
namespace engine {
class Engine;
class GameObject;
}  // namespace engine

// Built once per run; later calls return the object already there.
engine::GameObject* BuildAdObject(engine::Engine& engine);
