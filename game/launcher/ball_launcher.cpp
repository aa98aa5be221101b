/*
 * Adds the table ball's own rules to DragLauncher: what a release costs and when the ball returns.
 * The base queues the throw and then calls thrownOnRelease, which hides the launcher, clears shoot
 * and reports one ball used; the ball that flies is a separate copy. A short delay later
 * EnableBall puts the launcher back if enough balls remain, and afterThrow plays the sound.
 */
#include "game/launcher/ball_launcher.h"

#include "engine/anim/mesh_renderer.h"
#include "engine/object/reflector.h"
#include "engine/physics/rigidbody.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"
#include "game/launcher/level_controller.h"

void BallLauncher::ShootAble() { shoot = true; }

void BallLauncher::comeBack() {
    showBody(true);
    engine::GameObject* self = gameObject();
    if (auto* body = self->GetComponent<engine::Rigidbody>()) {
        body->setPosition(ballStartPos);
        // Without clearing both velocities, a body that was still moving would drift off the start
        // point.
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    } else {
        transform().setPosition(ballStartPos);
    }
    shoot = true;
}

void BallLauncher::setOnTable(bool on) {
    // The renderer's enabled flag stands for the current state. Without a renderer showBody still
    // runs, for the collider's sake.
    const auto* renderer = GetComponent<engine::MeshRenderer>();
    if (renderer && renderer->enabled() == on) return;
    showBody(on);
}

void BallLauncher::EnableBall() {
    // With the limit at 3, four balls left bring the launcher back and three do not.
    if (game::launcher::ballsLeft() > game::launcher::kRefillAbove) comeBack();
}

void BallLauncher::AddBall() { comeBack(); }

void BallLauncher::ReduceBall() {
    game::launcher::tellLevelController("reduceBalls");
}

void BallLauncher::ResetBall() {
    shoot = true;
    timer = 0.0f;
    // Kinematic keeps forces from moving the body until res runs one second later.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->setIsKinematic(true);
    if (ball) ball->SetActive(true);
    Invoke("res", kResetDelay, [this] { res(); });
}

void BallLauncher::res() {
    timer = 0.0f;
    shoot = true;
    if (auto* body = GetComponent<engine::Rigidbody>()) body->setIsKinematic(false);
    transform().setPosition(ballStartPos);
    transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void BallLauncher::thrownOnRelease() {
    showBody(false);
    shoot = false;
    // The 0.02 s here is longer than the throw's 0.01 s, so the copy is due to spawn at the
    // release point before comeBack moves the launcher. The count is read then too, after
    // ReduceBall.
    Invoke("EnableBall", game::launcher::kComeBackDelay, [this] { EnableBall(); });
    ReduceBall();
}

void BallLauncher::afterThrow() { SoundManager::Instance()->PlaySound(sounds::kLaunch); }

void BallLauncher::reflect(engine::Reflector<BallLauncher>& r) {
    r.field("ball", &BallLauncher::ball)
        .field("ballPrefab", &BallLauncher::ballPrefab)
        .field("target", &BallLauncher::target)
        .field("ballStartPos", &BallLauncher::ballStartPos)
        .field("force", &BallLauncher::force)
        .field("shoot", &BallLauncher::shoot)
        .field("TargetLocked", &BallLauncher::TargetLocked)
        .field("heightNew", &BallLauncher::heightNew)
        .field("displacementXZ", &BallLauncher::displacementXZ)
        .field("shootBall1", &BallLauncher::shootBall1)
        .field("timer", &BallLauncher::timer)
        .field("point", &BallLauncher::point)
        .field("clampXMin", &BallLauncher::clampXMin)
        .field("clamXMax", &BallLauncher::clamXMax)
        .field("speed", &BallLauncher::speed)
        .field("_sensitivity", &BallLauncher::_sensitivity)
        .field("first", &BallLauncher::first)
        .field("second", &BallLauncher::second)
        .method("ShootAble", &BallLauncher::ShootAble)
        .method("EnableBall", &BallLauncher::EnableBall)
        .method("AddBall", &BallLauncher::AddBall)
        .method("ReduceBall", &BallLauncher::ReduceBall)
        .method("ResetBall", &BallLauncher::ResetBall)
        .method("Launch", &BallLauncher::Launch)
        .method("Launching", &BallLauncher::Launching);
}
