#pragma once
// Switches its object off `timeToDisable` seconds after it is enabled.
#include "engine/object/component.h"

class DisableIt : public engine::Component {
    TT_COMPONENT(DisableIt)
public:
    float timeToDisable = 0.0f;

    void OnEnable() override;

    static void reflect(engine::Reflector<DisableIt>& r);
};
