#pragma once
// Removes its object `timeToDestroy` seconds after it is enabled.
#include "engine/object/component.h"

class Destroy : public engine::Component {
    TT_COMPONENT(Destroy)
public:
    float timeToDestroy = 0.0f;

    void OnEnable() override;

    static void reflect(engine::Reflector<Destroy>& r);
};
