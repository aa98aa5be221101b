#pragma once
// Spins its object about the vertical by a curve of time.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/component.h"

class Rotator : public engine::Component {
    TT_COMPONENT(Rotator)
public:
    // The turn per frame is a frame's worth at this rate, so it looks the same at any rate.
    static constexpr float kReferenceFrameRate = 60.0f;

    std::vector<glm::vec2> curve;  // keys (time, value), in time order
    float speed = 1.0f;
    float time = 0.0f;

    void Start() override;
    void Update() override;
    // Each physics step too, at the step's time: what rides on it turns steadily, not by the
    // one or two frames that happened to fall between steps.
    void FixedUpdate() override;
    // Linear between keys, held flat before the first and after the last.
    static float Evaluate(const std::vector<glm::vec2>& keys, float t);
    // The area under the curve from 0 to t (t >= 0).
    static double Integral(const std::vector<glm::vec2>& keys, double t);

    static void reflect(engine::Reflector<Rotator>& r);

private:
    void turnTo(double clockTime);

    bool started_ = false;
    double startClock_ = 0.0;  // the clock when `time` was startTime_
    float startTime_ = 0.0f;
    float startYaw_ = 0.0f;
};
