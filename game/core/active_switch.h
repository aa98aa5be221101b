#pragma once
// Shows or hides one object from a button: a sub-panel's open and close buttons.
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"

class ActiveSwitch : public engine::Component {
    TT_COMPONENT(ActiveSwitch)
public:
    engine::Ref<engine::GameObject> target;

    void Show();
    void Hide();
    void Toggle();

    static void reflect(engine::Reflector<ActiveSwitch>& r);
};
