#pragma once
// Chases a target, closing a fixed share of the distance each frame, and looks at it.
#include <glm/vec3.hpp>

#include "engine/object/component.h"

class CameraFollow : public engine::Component {
    TT_COMPONENT(CameraFollow)
public:
    engine::Ref<engine::GameObject> Target;
    glm::vec3 Offset{0.0f};
    float SmoothTime = 0.3f;
    glm::vec3 velocity{0.0f};

    void Start() override;
    void LateUpdate() override;

    static void reflect(engine::Reflector<CameraFollow>& r);
};
