#pragma once
// Two small steps many game files take.
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"

namespace game::core {

// The preference store of the running engine.
inline engine::Prefs& prefs() { return engine::Engine::get().prefs(); }

// Shows or hides an object a screen file may have left unset.
inline void setActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace game::core
