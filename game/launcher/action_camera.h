#pragma once
// Keeps the offset to its target it had when it started.
#include <glm/vec3.hpp>

#include "engine/object/component.h"

class ActionCamera : public engine::Component {
    TT_COMPONENT(ActionCamera)
public:
    engine::Ref<engine::GameObject> target;
    glm::vec3 offset{0.0f};

    void Start() override;
    void LateUpdate() override;

    static void reflect(engine::Reflector<ActionCamera>& r);
};
