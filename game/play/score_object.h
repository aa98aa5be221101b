#pragma once
// The "+1" pop-up of a hit: gone a second after it appears.
#include "engine/object/component.h"

class ScoreObject : public engine::Component {
    TT_COMPONENT(ScoreObject)
public:
    static constexpr float kLifeSeconds = 1.0f;
    // Armed when it first shows, so the inactive template it is copied from stays.
    void OnEnable() override;

private:
    bool armed_ = false;
};
