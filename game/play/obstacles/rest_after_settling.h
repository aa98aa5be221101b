#pragma once
// A body placed at rest in a stack is let settle into its contacts for a moment, then put to
// sleep: a tall stack of cylinders left awake creeps under the solver's small errors until it
// falls on its own. Anything moving that touches it wakes it as usual.
#include "engine/object/component.h"

class RestAfterSettling : public engine::Component {
    TT_COMPONENT(RestAfterSettling)
public:
    // Longer than a clean stack takes to fall asleep by itself (about 0.6 s), so only one that
    // still creeps is put to rest, and before the level opens for throwing.
    static constexpr float kSettleSeconds = 0.7f;
    // Slower than this after settling it counts as resting; a body still falling or tipping is
    // left alone.
    static constexpr float kRestingSpeed = 0.3f;  // m/s
    static constexpr float kRestingTurn = 1.5f;   // rad/s

    float settleSeconds = kSettleSeconds;

    void Start() override;
    void FixedUpdate() override;

    static void reflect(engine::Reflector<RestAfterSettling>& r);

private:
    double restAt_ = 0.0;
};
