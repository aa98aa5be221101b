#pragma once
// The menu's reset button: back to the splash scene.
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/slider.h"

class UiController : public engine::Component {
    TT_COMPONENT(UiController)
public:
    engine::Ref<engine::ui::Slider> slider;

    void ResetButtonPressed();
    static void reflect(engine::Reflector<UiController>& r);
};
