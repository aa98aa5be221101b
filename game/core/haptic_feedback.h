#pragma once
// The haptics component: impact vibrations through the platform. Components that vibrate keep
// a reference to it (or find it in the scene).
#include "engine/object/component.h"
#include "engine/object/ref.h"

class HapticFeedback : public engine::Component {
    TT_COMPONENT(HapticFeedback)
public:
    static engine::Ref<HapticFeedback> instance;

    void LightImpact();
    void MediumImpact();
    void HeavyImpact();

    void Awake() override;
    static void reflect(engine::Reflector<HapticFeedback>& r);
};
