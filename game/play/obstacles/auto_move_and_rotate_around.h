#pragma once
// Drifts its object and swings it round a pivot, reversing the swing after 4 s and then every 2 s.
#include <glm/vec3.hpp>

#include "engine/object/component.h"

class AutoMoveAndRotateAround : public engine::Component {
    TT_COMPONENT(AutoMoveAndRotateAround)
public:
    enum class Space { Self = 0, World = 1 };
    struct Vector3andSpace {
        glm::vec3 value{0.0f};
        Space space = Space::Self;
    };

    engine::Ref<engine::GameObject> axis;
    Vector3andSpace moveUnitsPerSecond;
    Vector3andSpace rotateDegreesPerSecond;
    bool ignoreTimescale = false;
    bool starting = false;
    float timerule = 4.0f;
    float timePadding = 0.0f;
    float lastRealTime = 0.0f;

    static constexpr float kSwingDegreesPerSecond = 30.0f;
    static constexpr float kLaterSwingSeconds = 2.0f;

    void Start() override;
    void Update() override;

    static void reflect(engine::Reflector<AutoMoveAndRotateAround>& r);
};
