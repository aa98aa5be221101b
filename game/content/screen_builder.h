#pragma once
// Builds screens described in assets/ui/ out of the engine's widgets. Building makes the
// objects, their components and animations; the fields and calls that point at other objects
// are connected by WireScreens (game/content/screen_wiring.h) once the scene is complete.
#include <functional>
#include <string>

#include "engine/anim/animation_clip.h"
#include "game/content/component_catalogue.h"
#include "game/content/screen_spec.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::content {

struct ScreenParts {
    const ComponentCatalogue& catalogue;
    std::function<engine::AnimationClip(const std::string&)> clip;
};

// The screen's own object is `target` (made by the caller, say a registered panel).
void BuildScreenInto(engine::GameObject& target, const WidgetSpec& screen, const ScreenParts& parts);
// A screen of kind "canvas": a root object of the world.
engine::GameObject& BuildCanvasScreen(engine::World& world, const WidgetSpec& screen, const ScreenParts& parts);

}  // namespace game::content
