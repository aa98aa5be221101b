#pragma once
// A star drawn from plain shapes: a round core and five diamond points, in its own colour.
// Sits on an empty widget and fills it; the points are built when it first shows (after its fields are set).
#include <glm/trigonometric.hpp>
#include <glm/vec4.hpp>

#include "engine/object/component.h"

class StarShape : public engine::Component {
    TT_COMPONENT(StarShape)
public:
    static constexpr int kPoints = 5;

    glm::vec4 colour{1.0f, 0.84f, 0.2f, 1.0f};
    // Across the star in reference units; 0 takes the widget's own size.
    float size = 0.0f;

    void Start() override;

    static void reflect(engine::Reflector<StarShape>& r);
};
