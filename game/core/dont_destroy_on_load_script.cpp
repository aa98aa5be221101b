/*
 * The whole game object is kept, its other components included.
 */
#include "game/core/dont_destroy_on_load_script.h"

#include "engine/object/game_object.h"

void DontDestroyOnLoadScript::Start() { engine::DontDestroyOnLoad(gameObject()); }
