#pragma once
// The fall line under the stands: every can that drops into it counts, and a danger can that
// drops into it loses the level.
#include "engine/object/component.h"

class BottomCubeObject : public engine::Component {
    TT_COMPONENT(BottomCubeObject)
public:
    static constexpr float kFallenCanLife = 4.0f;
    static constexpr float kDangerCanLife = 1.5f;

    void OnTriggerEnter(engine::Collider* other) override;
};
