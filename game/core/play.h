#pragma once
// A button that switches to the level scene.
#include "engine/object/component.h"

class Play : public engine::Component {
    TT_COMPONENT(Play)
public:
    void playgame();
    static void reflect(engine::Reflector<Play>& r);
};
