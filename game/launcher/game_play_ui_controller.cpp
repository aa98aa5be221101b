/*
 * Defines the shared _instance and registers a callback that empties it on a run state reset.
 */
#include "game/launcher/game_play_ui_controller.h"

#include "game/core/run_state.h"

engine::Ref<GamePlayUIController> GamePlayUIController::_instance;

namespace {
[[maybe_unused]] const bool kGamePlayUiControllerRunStateListed = game::ListRunStateReset([] { GamePlayUIController::_instance.reset(); });
}  // namespace
