/*
 * Reads the pivot's position every frame, so the circle follows a moving target; with no target
 * the object stays put. A 0.02 s frame turns it 0.4 degrees.
 */
#include "game/play/obstacles/rotate_around_custom.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"

void RotateAroundCustom::Update() {
    if (!target) return;
    const float dt = engine().clock().deltaTime();
    transform().RotateAround(target->transform().position(), glm::vec3(0, -1, 0),
                             dt * kDegreesPerSecond);
}

void RotateAroundCustom::reflect(engine::Reflector<RotateAroundCustom>& r) {
    r.field("target", &RotateAroundCustom::target);
}
