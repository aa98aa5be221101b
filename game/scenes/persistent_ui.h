#pragma once
// The interface that lives for the whole run: one canvas over every scene with the panel
// registry and every registered panel (the menu, the head-up bar, the level-end screens, the
// loading overlay and the panels later features fill), the sound players and the head-up
// button handler. Built once, the first time the menu scene is entered; each panel is the
// screen of its name in assets/ui/.
#include <string>

#include "game/scenes/scene_settings.h"

namespace engine {
class Engine;
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace persistent_ui {

inline constexpr const char* kRootName = "PersistentUI";
inline constexpr int kSortingOrder = 10;

// Object paths below a panel that scenes wire to their own components.
inline constexpr const char* kBallsLeftText = "Balls/Value";
inline constexpr const char* kTargetsLeftText = "Targets/Value";
inline constexpr const char* kLevelNumberText = "Level/Value";

// Builds it unless it exists; returns its root.
engine::GameObject& Ensure(engine::Engine& engine, const SceneSettings& settings);
// The same without wiring a new one: for a scene builder that finishes its scene (one walk of
// the world wires and checks everything, scene_screens::Finish) before anything runs.
engine::GameObject& EnsureWiredLater(engine::Engine& engine, const SceneSettings& settings);

// The component at a path below a registered panel; null when either is missing.
engine::ui::Button* ButtonIn(const std::string& panel, const std::string& path);
engine::ui::Text* TextIn(const std::string& panel, const std::string& path);

}  // namespace persistent_ui
