#pragma once
// A falling body (a parachute crate) that lands is put to sleep as soon as it has come to rest.
// Left to the physics, a box landed on the floor or on another box lies still for a further
// half second before it sleeps, and keeps the box it landed on awake with it. Still means still
// for a few steps in a row, so the top of the little hop a landing makes does not count.
#include "engine/object/component.h"

class RestOnLanding : public engine::Component {
    TT_COMPONENT(RestOnLanding)
public:
    // Far below the physics' own sleeping speeds: only a body that has stopped passes.
    static constexpr float kStillSpeed = 0.01f;  // m/s
    static constexpr float kStillTurn = 0.05f;   // rad/s
    // The top of a hop under the parachute pull is this slow for about 0.03 s.
    static constexpr int kStillSteps = 6;

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void reflect(engine::Reflector<RestOnLanding>& r);

private:
    int stillSteps_ = 0;
};
