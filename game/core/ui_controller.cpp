/*
 * Passes the reset button on to UI_Manager's static scene switch, which works even when no panel
 * registry exists.
 */
#include "game/core/ui_controller.h"

#include "engine/object/reflector.h"
#include "game/core/scene_names.h"
#include "game/core/ui_manager.h"

void UiController::ResetButtonPressed() { UI_Manager::SwitchScene(scenes::kSplashIndex); }

void UiController::reflect(engine::Reflector<UiController>& r) {
    r.field("slider", &UiController::slider).method("ResetButtonPressed", &UiController::ResetButtonPressed);
}
