#pragma once
// A slow fall of its own (parachutes): the engine's gravity is switched off for the body and a
// weaker pull, scaled by `speed`, replaces it. Without `check` the object goes after 15 s;
// with it, it freezes in the air after 4 to 6 s and stays.
#include "engine/object/component.h"
#include "engine/physics/rigidbody.h"

namespace engine {
class PhysicsWorld;
}

class GravityCustom : public engine::Component {
    TT_COMPONENT(GravityCustom)
public:
    static constexpr float kLifeSeconds = 15.0f;
    static constexpr float kStopAfterMin = 4.0f;
    static constexpr float kStopAfterMax = 6.0f;

    float speed = 0.1f;
    bool useGravity = true;
    bool stopForAWhile = true;
    bool check = false;
    engine::Ref<engine::Rigidbody> rigidbody;

    void OnEnable() override;
    void FixedUpdate() override;
    void Stop();
    void StartIt();
    void Des();

    static void reflect(engine::Reflector<GravityCustom>& r);

private:
    // The engine's physics, found once: looking it up costs more than the step's own work.
    const engine::PhysicsWorld* physics_ = nullptr;
};
