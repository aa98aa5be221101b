#pragma once
// Eases its object's rotation toward the angles `_to`, a tenth of the way per second.
#include <glm/vec3.hpp>

#include "engine/object/component.h"

class RotScript : public engine::Component {
    TT_COMPONENT(RotScript)
public:
    glm::vec3 _to{0.0f};
    bool ok = false;

    void Update() override;

    static void reflect(engine::Reflector<RotScript>& r);
};
