/*
 * Destroys its own object, without a delay, when DestroyThis() is called directly or by its
 * registered name.
 */
#include "game/play/obstacles/destroy_it.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"

void DestroyIt::DestroyThis() { engine::Destroy(gameObject()); }

void DestroyIt::reflect(engine::Reflector<DestroyIt>& r) {
    r.method("DestroyThis", &DestroyIt::DestroyThis);
}
