#pragma once
// The pop-in of a claim button: a jelly scale run each time the button is shown, with the
// sound "claim" when its delayed start fires; hidden, it shrinks back to its start size.
#include "game/ui_anim/transition_jelly.h"

class ClaimTransition : public TransitionJelly {
    TT_COMPONENT(ClaimTransition)
public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override {}

    static void reflect(engine::Reflector<ClaimTransition>& r);

private:
    void delayedStart();
    void startOnce();
};
