/*
 * Start measures the gap to the target once and LateUpdate adds it back; without a target, neither
 * the offset nor the camera changes.
 */
#include "game/launcher/action_camera.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"

void ActionCamera::Start() {
    if (target) offset = transform().position() - target->transform().position();
}

void ActionCamera::LateUpdate() {
    if (target) transform().setPosition(target->transform().position() + offset);
}

void ActionCamera::reflect(engine::Reflector<ActionCamera>& r) {
    r.field("target", &ActionCamera::target).field("offset", &ActionCamera::offset);
}
