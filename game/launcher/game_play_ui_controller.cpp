#include "game/launcher/game_play_ui_controller.h"

engine::Ref<GamePlayUIController> GamePlayUIController::_instance;
