/*
 * Keeps a single gesture host alive across scene loads: the first instance to wake claims the
 * static slot, and later ones destroy themselves.
 */
#include "game/play/swipe/gesture_object.h"

#include "engine/object/game_object.h"
#include "engine/object/reflection.h"
#include "engine/object/reflector.h"
#include "game/core/run_state.h"

bool GestureObject::created = false;
engine::Ref<engine::GameObject> GestureObject::host;

namespace {
// The constant exists only so that its initialiser registers ResetStatics at start-up.
[[maybe_unused]] const bool kGestureObjectRunStateListed = game::ListRunStateReset(&GestureObject::ResetStatics);
}  // namespace

void GestureObject::Awake() {
    // Both must hold: if created is set but host is empty, this instance takes over.
    if (created && host) {
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    created = true;
    host = gameObject();
}

void GestureObject::ResetStatics() {
    created = false;
    host.reset();
}

void GestureObject::RegisterStatics() {
    engine::StaticRegistry::instance().add(
        "GestureObject", [](engine::StaticReflector& s) { s.field("created", &GestureObject::created); });
}
