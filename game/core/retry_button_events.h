#pragma once
// A button that switches to the level scene.
#include "engine/object/component.h"

class RetryButtonEvents : public engine::Component {
    TT_COMPONENT(RetryButtonEvents)
public:
    void playgame();
    static void reflect(engine::Reflector<RetryButtonEvents>& r);
};
