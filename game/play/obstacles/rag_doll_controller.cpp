/*
 * Holds a figure's limbs kinematic and its colliders as triggers until ApplyRagdoll reverses both
 * and pushes the bodies. Start gathers the bodies, colliders and animator that ApplyRagdoll works
 * on, so it has to run first.
 */
#include "game/play/obstacles/rag_doll_controller.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"

void RagDollController::Start() {
    // The lists are rebuilt from the children, replacing any entries they held.
    rbs.clear();
    col.clear();
    for (auto* body : gameObject()->GetComponentsInChildren<engine::Rigidbody>(true)) rbs.emplace_back(body);
    for (auto* collider : gameObject()->GetComponentsInChildren<engine::Collider>(true)) col.emplace_back(collider);
    anim = gameObject()->GetComponentInChildren<engine::Animator>(true);
    for (std::size_t i = 0; i < rbs.size(); ++i) {
        if (rbs[i]) rbs[i]->setIsKinematic(true);
        if (i < col.size() && col[i]) col[i]->setIsTrigger(true);
    }
}

void RagDollController::ApplyRagdoll() {
    // The animator goes off first, or it would go on posing limbs that the physics now moves.
    if (anim) anim->setEnabled(false);
    for (std::size_t i = 0; i < rbs.size(); ++i) {
        if (!rbs[i]) continue;
        rbs[i]->setIsKinematic(false);
        if (i < col.size() && col[i]) col[i]->setIsTrigger(false);
        rbs[i]->setUseGravity(true);
    }
    // A second pass, so that no limb is pushed while a later one is still kinematic. The impulse
    // is the same for each body, so light limbs leave faster: 1 on a mass of 0.5 gives a speed of
    // 2.
    for (const auto& body : rbs)
        if (body) body->AddForce({0.0f, 0.0f, -ragDollEffect}, engine::ForceMode::Impulse);
}

void RagDollController::reflect(engine::Reflector<RagDollController>& r) {
    r.field("rbs", &RagDollController::rbs)
        .field("col", &RagDollController::col)
        .field("anim", &RagDollController::anim)
        .field("ragDollEffect", &RagDollController::ragDollEffect)
        .method("ApplyRagdoll", &RagDollController::ApplyRagdoll);
}
