#pragma once
// A figure that plays its animation until something sets it loose; then every limb falls.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/object/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

class RagDollController : public engine::Component {
    TT_COMPONENT(RagDollController)
public:
    std::vector<engine::Ref<engine::Rigidbody>> rbs;
    std::vector<engine::Ref<engine::Collider>> col;
    engine::Ref<engine::Animator> anim;
    float ragDollEffect = 1.0f;

    void Start() override;
    void ApplyRagdoll();

    static void reflect(engine::Reflector<RagDollController>& r);
};
