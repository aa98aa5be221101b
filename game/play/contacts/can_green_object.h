#pragma once
// The green can: hit by a ball it counts, gives the ball back and calls off a pending loss.
#include "engine/object/component.h"

class CanGreenObject : public engine::Component {
    TT_COMPONENT(CanGreenObject)
public:
    engine::Ref<engine::GameObject> scoreobject;

    void OnCollisionEnter(const engine::Collision& collision) override;

    static void reflect(engine::Reflector<CanGreenObject>& r);
};
