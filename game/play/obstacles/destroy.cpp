/*
 * Schedules the destruction of its own object from OnEnable(), with the delay read at that moment.
 */
#include "game/play/obstacles/destroy.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"

void Destroy::OnEnable() { engine::Destroy(gameObject(), timeToDestroy); }

void Destroy::reflect(engine::Reflector<Destroy>& r) {
    r.field("timeToDestroy", &Destroy::timeToDestroy);
}
