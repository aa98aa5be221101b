#pragma once
// A board that shakes the camera and shows its crash when anything hits it.
#include <string>

#include "engine/object/component.h"

class CamBoard : public engine::Component {
    TT_COMPONENT(CamBoard)
public:
    static constexpr float kShakeSeconds = 0.3f;

    engine::Ref<engine::GameObject> cam;
    std::string hitSound;
    engine::Ref<engine::GameObject> crashobject;

    void OnCollisionEnter(const engine::Collision& collision) override;

    static void reflect(engine::Reflector<CamBoard>& r);
};
