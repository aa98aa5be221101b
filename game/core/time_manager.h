#pragma once
// A debug slow motion: while the space key is held, time runs at slowdownFactor (physics steps
// shrink with it); released, time speeds back up to normal over slowdownLength seconds.
#include "engine/object/component.h"

class TimeManager : public engine::Component {
    TT_COMPONENT(TimeManager)
public:
    static constexpr float kNormalFixedStep = 0.02f;

    float slowdownFactor = 0.25f;
    float slowdownLength = 2.0f;

    void Update() override;
    static void reflect(engine::Reflector<TimeManager>& r);
};
