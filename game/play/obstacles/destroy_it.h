#pragma once
// Removes its object when a control or an animation event says so.
#include "engine/object/component.h"

class DestroyIt : public engine::Component {
    TT_COMPONENT(DestroyIt)
public:
    void DestroyThis();

    static void reflect(engine::Reflector<DestroyIt>& r);
};
