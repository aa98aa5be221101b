#pragma once
// Removes its object `timer` seconds after it starts.
#include "engine/object/component.h"

class objectAutoDestroy : public engine::Component {
    TT_COMPONENT(objectAutoDestroy)
public:
    float timer = 0.0f;

    void Start() override;

    static void reflect(engine::Reflector<objectAutoDestroy>& r);
};
