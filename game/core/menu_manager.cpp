/*
 * The call takes the owning object, so its other components persist too.
 */
#include "game/core/menu_manager.h"

#include "engine/object/game_object.h"

void MenuManager::Start() { engine::DontDestroyOnLoad(gameObject()); }
