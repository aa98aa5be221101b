#pragma once
// A button that switches to the menu scene.
#include "engine/object/component.h"

class ExitButtonEvents : public engine::Component {
    TT_COMPONENT(ExitButtonEvents)
public:
    void ExitBut();
    static void reflect(engine::Reflector<ExitButtonEvents>& r);
};
