/*
 * Hands the delayed removal to the engine in Start, so a later change to timer has no effect.
 */
#include "game/play/obstacles/object_auto_destroy.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"

void objectAutoDestroy::Start() { engine::Destroy(gameObject(), timer); }

void objectAutoDestroy::reflect(engine::Reflector<objectAutoDestroy>& r) {
    r.field("timer", &objectAutoDestroy::timer);
}
