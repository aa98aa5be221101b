#pragma once
// On the menu: when enabled, brings back the bottom bar (when a panel registry exists) and
// normal time.
#include "engine/object/component.h"

class TimeScaleManager : public engine::Component {
    TT_COMPONENT(TimeScaleManager)
public:
    static constexpr float kIdleStepDelay = 2.85f;

    void OnEnable() override;
};
