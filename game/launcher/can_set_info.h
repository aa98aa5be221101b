#pragma once
// On a match level: tells the match how many targets the level that is shown has.
#include "engine/object/component.h"
#include "engine/object/reflector.h"

class CanSetInfo : public engine::Component {
    TT_COMPONENT(CanSetInfo)
public:
    static constexpr float kReportDelay = 1.0f;

    int numberOfTargets = 0;

    void OnEnable() override;

    static void reflect(engine::Reflector<CanSetInfo>& r) {
        r.field("numberOfTargets", &CanSetInfo::numberOfTargets);
    }
};
