/*
 * Queues a switch-off from OnEnable(); the object is deactivated, not destroyed, and one already
 * off is left alone.
 */
#include "game/play/obstacles/disable_it.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"

void DisableIt::OnEnable() {
    Invoke("Disable", timeToDisable, [this] {
        if (gameObject()->activeSelf()) gameObject()->SetActive(false);
    });
}

void DisableIt::reflect(engine::Reflector<DisableIt>& r) {
    r.field("timeToDisable", &DisableIt::timeToDisable);
}
