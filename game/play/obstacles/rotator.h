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

    void Update() override;
    // Linear between keys, held flat before the first and after the last.
    static float Evaluate(const std::vector<glm::vec2>& keys, float t);

    static void reflect(engine::Reflector<Rotator>& r);
};
