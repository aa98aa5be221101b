#pragma once
// Removes its object `timeToDetroy` seconds after it is enabled.
#include "engine/object/component.h"

class DestroyGameObject : public engine::Component {
    TT_COMPONENT(DestroyGameObject)
public:
    float timeToDetroy = 0.0f;

    void OnEnable() override;

    static void reflect(engine::Reflector<DestroyGameObject>& r);
};
