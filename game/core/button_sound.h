#pragma once
// Gives its button the click sound; a play button also asks for a tiered interstitial.
#include "engine/object/component.h"

class ButtonSound : public engine::Component {
    TT_COMPONENT(ButtonSound)
public:
    void playButtonPressed();

    void Start() override;
    static void reflect(engine::Reflector<ButtonSound>& r);
};
