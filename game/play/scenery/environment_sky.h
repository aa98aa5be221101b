#pragma once
// The sky colour a scenery brings with it: the main camera's background while it is in use.
#include <glm/vec4.hpp>

#include "engine/object/component.h"
#include "engine/object/reflector.h"

class EnvironmentSky : public engine::Component {
    TT_COMPONENT(EnvironmentSky)
public:
    glm::vec4 sky{0.45f, 0.68f, 0.95f, 1.0f};

    // Paints the main camera's background.
    void Apply() const;

    static void reflect(engine::Reflector<EnvironmentSky>& r) { r.field("sky", &EnvironmentSky::sky); }
};
