#pragma once
// Shakes a camera for `shake` seconds, winding down by `decreaseFactor` per second.
#include <glm/vec3.hpp>

#include "engine/object/component.h"

class CameraShake : public engine::Component {
    TT_COMPONENT(CameraShake)
public:
    engine::Ref<engine::GameObject> camTransform;
    float shake = 0.0f;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    glm::vec3 originalPos{0.0f};

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void reflect(engine::Reflector<CameraShake>& r);
};
