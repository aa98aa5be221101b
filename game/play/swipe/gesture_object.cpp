#include "game/play/swipe/gesture_object.h"

#include "engine/object/game_object.h"
#include "engine/object/reflection.h"

bool GestureObject::created = false;
engine::Ref<engine::GameObject> GestureObject::host;

void GestureObject::Awake() {
    if (created && host) {
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    created = true;
    host = gameObject();
}

void GestureObject::RegisterStatics() {
    engine::StaticRegistry::instance().add(
        "GestureObject", [](engine::StaticReflector& s) { s.field("created", &GestureObject::created); });
}
