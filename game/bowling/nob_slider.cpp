#include "game/bowling/nob_slider.h"

#include <cmath>

#include "engine/object/transform.h"
#include "engine/runtime/engine.h"

void NobSlider::Update() {
    if (!playing || period <= 0.0f) return;
    phase_ = std::fmod(phase_ + engine().clock().deltaTime() / period, 1.0f);
    // A triangle wave: out to one end and back at an even pace.
    const float t = phase_ < 0.5f ? phase_ * 2.0f : 2.0f - phase_ * 2.0f;
    glm::vec3 local = transform().localPosition();
    local.x = from + (to - from) * t;
    transform().setLocalPosition(local);
}
