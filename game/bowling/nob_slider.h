#pragma once
// The bowling knob's slide: back and forth along its bar's local x, from `from` to `to` and
// back, `period` seconds a round trip, until stopped.
#include "engine/object/component.h"
#include "engine/object/reflector.h"

class NobSlider : public engine::Component {
    TT_COMPONENT(NobSlider)
public:
    float from = -200.0f;
    float to = 200.0f;
    float period = 1.6f;
    bool playing = true;

    void Update() override;
    void Stop() { playing = false; }

    static void reflect(engine::Reflector<NobSlider>& r) {
        r.field("from", &NobSlider::from).field("to", &NobSlider::to).field("period", &NobSlider::period)
            .field("playing", &NobSlider::playing).method("Stop", &NobSlider::Stop);
    }

private:
    float phase_ = 0.0f;
};
