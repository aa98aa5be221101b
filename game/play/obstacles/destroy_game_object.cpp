/*
 * Schedules its object's destruction from OnEnable(); the delay is registered under the spelling
 * timeToDetroy, which lookups must match.
 */
#include "game/play/obstacles/destroy_game_object.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"

void DestroyGameObject::OnEnable() { engine::Destroy(gameObject(), timeToDetroy); }

void DestroyGameObject::reflect(engine::Reflector<DestroyGameObject>& r) {
    r.field("timeToDetroy", &DestroyGameObject::timeToDetroy);
}
