/*
 * Closes a share of the remaining angle each frame while ok is set, so the turn slows as it nears
 * _to.
 */
#include "game/play/obstacles/rot_script.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"

void RotScript::Update() {
    if (!ok) return;
    // A frame of 0.02 s closes 0.002 of the gap; the clamp keeps a very long frame from
    // overshooting.
    const float share = std::clamp(engine().clock().deltaTime() * 0.1f, 0.0f, 1.0f);
    const glm::vec3 angles = transform().eulerAngles();  // each in [0, 360)
    transform().setEulerAngles(angles + (_to - angles) * share);
}

void RotScript::reflect(engine::Reflector<RotScript>& r) {
    r.field("_to", &RotScript::_to).field("ok", &RotScript::ok);
}
