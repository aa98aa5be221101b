#pragma once
// Lets the player slide the ready ball of the swipe throw sideways before the flick.
#include <glm/vec3.hpp>

#include "engine/object/component.h"

class MoveBall : public engine::Component {
    TT_COMPONENT(MoveBall)
public:
    static constexpr float kStartSensitivity = 0.4f;

    float clampXMin = -1.0f;
    float clamXMax = 1.0f;
    bool isOnPrefab = false;
    glm::vec3 first{0.0f};
    glm::vec3 second{0.0f};
    float speed = 15.0f;
    float _sensitivity = 0.6f;
    glm::vec3 _mouseReference{0.0f};
    glm::vec3 _mouseOffset{0.0f};
    glm::vec3 _rotation{0.0f};

    void Awake() override;
    // Each time the ball is shown again after a throw it lies in the middle, unturned.
    void OnEnable() override;
    void Start() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;

    static void reflect(engine::Reflector<MoveBall>& r);

private:
    glm::vec3 home_{0.0f};
};
