#pragma once
// The red can: a ball or a thrown item sets it off; it counts, blasts what stands near it
// (never balls or items) and is gone.
#include "engine/object/component.h"

class CanRedObject : public engine::Component {
    TT_COMPONENT(CanRedObject)
public:
    static constexpr float kPushForward = 80.0f;
    static constexpr float kUpwardsModifier = 1.5f;

    engine::Ref<engine::GameObject> bombPS;
    float explosionForce = 2.0f;
    float zExplosionForce = 0.0f;
    float explosionRadius = 2.0f;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

    static void reflect(engine::Reflector<CanRedObject>& r);

private:
    void explode(engine::GameObject& setOffBy);
    void blast();
};
