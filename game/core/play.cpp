/*
 * Reflection exposes playgame by name; calling it asks UI_Manager to switch to build index 2.
 */
#include "game/core/play.h"

#include "engine/object/reflector.h"
#include "game/core/scene_names.h"
#include "game/core/ui_manager.h"

void Play::playgame() { UI_Manager::SwitchScene(scenes::kGameplayIndex); }

void Play::reflect(engine::Reflector<Play>& r) { r.method("playgame", &Play::playgame); }
