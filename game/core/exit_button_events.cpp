/*
 * A button can reach ExitBut by its reflected name; the switch itself is left to UI_Manager.
 */
#include "game/core/exit_button_events.h"

#include "engine/object/reflector.h"
#include "game/core/scene_names.h"
#include "game/core/ui_manager.h"

void ExitButtonEvents::ExitBut() { UI_Manager::SwitchScene(scenes::kMainIndex); }

void ExitButtonEvents::reflect(engine::Reflector<ExitButtonEvents>& r) { r.method("ExitBut", &ExitButtonEvents::ExitBut); }
