#pragma once
// Bobs its object up and down around the height it started at.
#include <cmath>

#include "engine/object/component.h"

class Float : public engine::Component {
    TT_COMPONENT(Float)
public:
    float Height = 0.2f;
    int Speed = 5;
    float Phase = 0.0f;
    float OriginalPosition = 0.0f;

    void Start() override;
    // A phase that starts the swing where the level placed the object (what rests on it stays
    // put), going one way or the other.
    static float StartingPhase(float time, float speed, bool firstWay) {
        if (speed == 0.0f) return 0.0f;
        const float half = 3.14159265f / std::fabs(speed);
        float phase = (firstWay ? 0.0f : half) - time;
        while (phase < 0.0f) phase += 2.0f * half;
        return phase;
    }
    void Update() override;
    // Each physics step too, at the step's time: what rides on it sees a steady motion, not
    // the jumps of frames that fall between steps.
    void FixedUpdate() override;

    static void reflect(engine::Reflector<Float>& r);

private:
    void placeAt(double time);
};
