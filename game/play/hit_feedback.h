#pragma once
// What a ball's hit looks like: a puff of dust and sparks where it meets a can, a target or a
// breakable, and a short shake of the camera when it hits hard. Only looks: the rules of the
// hit stay with the ball.
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"

class HitFeedback : public engine::Component {
    TT_COMPONENT(HitFeedback)
public:
    static constexpr float kFeltSpeed = 1.5f;    // m/s; slower touches make no dust
    static constexpr float kHardSpeed = 6.0f;    // m/s; this hard, the camera shakes
    static constexpr float kShakeSeconds = 0.12f;
    static constexpr float kQuietSeconds = 0.08f;  // one puff per bounce, not per contact point

    engine::Ref<engine::GameObject> impactEffect;

    // Whether a hit on that object at that speed makes dust, and whether it shakes the camera.
    static bool MakesDust(const engine::GameObject& other, float speed);
    static bool Shakes(float speed) { return speed >= kHardSpeed; }

    void OnCollisionEnter(const engine::Collision& collision) override;

    static void reflect(engine::Reflector<HitFeedback>& r);

private:
    double quietUntil_ = -1.0;
};
