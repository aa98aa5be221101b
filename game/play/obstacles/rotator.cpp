#include "game/play/obstacles/rotator.h"

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"

float Rotator::Evaluate(const std::vector<glm::vec2>& keys, float t) {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().x) return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const glm::vec2 a = keys[i - 1], b = keys[i];
        if (t <= b.x) {
            const float span = b.x - a.x;
            return span > 0.0f ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
        }
    }
    return keys.back().y;
}

void Rotator::Update() {
    const float dt = engine().clock().deltaTime();
    time += dt;
    const float a = Evaluate(curve, time);
    const float yaw = transform().eulerAngles().y;
    transform().setEulerAngles({0.0f, yaw + a * speed * dt * kReferenceFrameRate, 0.0f});
}

void Rotator::reflect(engine::Reflector<Rotator>& r) {
    r.field("curve", &Rotator::curve).field("speed", &Rotator::speed).field("time", &Rotator::time);
}
