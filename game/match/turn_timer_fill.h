#pragma once
// Runs a turn clock's fill down from full to empty over `seconds` of game time while it is shown;
// shown again, it starts full.
#include "engine/object/component.h"
#include "engine/object/reflector.h"

class TurnTimerFill : public engine::Component {
    TT_COMPONENT(TurnTimerFill)
public:
    float seconds = 25.0f;

    void OnEnable() override;
    void Update() override;

    static void reflect(engine::Reflector<TurnTimerFill>& r) { r.field("seconds", &TurnTimerFill::seconds); }
};
