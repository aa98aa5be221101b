#pragma once
// On a thrown match ball: a can it hits gets an extra push along the ball's forward axis and a
// spin about its right axis, so a clean hit knocks it off the table.
#include "engine/object/component.h"
#include "engine/object/reflector.h"

class MultiplayerBallPhysics : public engine::Component {
    TT_COMPONENT(MultiplayerBallPhysics)
public:
    static constexpr const char* kCanTag = "tincan";

    float forceOnCanon = 4.0f;

    void OnCollisionEnter(const engine::Collision& collision) override;

    static void reflect(engine::Reflector<MultiplayerBallPhysics>& r) {
        r.field("forceOnCanon", &MultiplayerBallPhysics::forceOnCanon);
    }
};
