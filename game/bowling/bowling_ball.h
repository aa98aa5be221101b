#pragma once
// The rolled bowling ball: the wall named after the chosen multiplier pays; any other wall
// tagged "BonusWalls" breaks with one sound and one buzz, however often it is touched.
#include "engine/object/component.h"
#include "engine/object/reflector.h"

class BowlingBall : public engine::Component {
    TT_COMPONENT(BowlingBall)
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
    void Wait() {}

    static void reflect(engine::Reflector<BowlingBall>& r) { r.method("Wait", &BowlingBall::Wait); }
};
