/*
 * Works as Play does: the reflected playgame hands the gameplay scene's build index, 2, to
 * UI_Manager::SwitchScene.
 */
#include "game/core/retry_button_events.h"

#include "engine/object/reflector.h"
#include "game/core/scene_names.h"
#include "game/core/ui_manager.h"

void RetryButtonEvents::playgame() { UI_Manager::SwitchScene(scenes::kGameplayIndex); }

void RetryButtonEvents::reflect(engine::Reflector<RetryButtonEvents>& r) { r.method("playgame", &RetryButtonEvents::playgame); }
