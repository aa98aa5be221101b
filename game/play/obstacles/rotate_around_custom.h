#pragma once
// Carries its object round a pivot, about the world's down axis, 20 degrees a second.
#include "engine/object/component.h"

class RotateAroundCustom : public engine::Component {
    TT_COMPONENT(RotateAroundCustom)
public:
    static constexpr float kDegreesPerSecond = 20.0f;

    engine::Ref<engine::GameObject> target;

    void Update() override;

    static void reflect(engine::Reflector<RotateAroundCustom>& r);
};
