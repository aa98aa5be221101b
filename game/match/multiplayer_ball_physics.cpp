/*
 * On contact with a tagged can that has a rigid body, applies a push and a limited torque, both
 * scaled by forceOnCanon, so one field tunes both.
 */
#include "game/match/multiplayer_ball_physics.h"

#include "engine/object/game_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/play/play_feedback.h"

void MultiplayerBallPhysics::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag(kCanTag) || !collision.rigidbody) return;
    collision.rigidbody->AddForce(transform().forward() * forceOnCanon);
    game::play::addLimitedTorque(*collision.rigidbody, transform().right() * forceOnCanon, false);
}
