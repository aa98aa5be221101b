/*
 * Turns pointer events on the player's turn, and a timed coroutine on the computer's, into one
 * common throw. A release places the target and schedules Launch, while the coroutine calls Launch
 * itself; either way a copy of shootBallPrefab flies off and the ball in hand is only hidden until
 * EnableBall puts it back. The shoot flag ties the pointer steps together: a release clears it and
 * EnableBall sets it again. MultiplayerManager supplies the cameras and starts and stops the
 * coroutine.
 */
#include "game/match/multiplayer_ball.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/mesh_renderer.h"
#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/object/reflector.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/random.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/engine.h"
#include "game/core/my_constants.h"
#include "game/core/sound_names.h"
#include "game/match/multiplayer_collider.h"
#include "game/match/multiplayer_manager.h"
#include "game/play/play_feedback.h"

engine::Ref<MultiplayerBall> MultiplayerBall::instance;

namespace {

// The pointer's height and depth are fixed before the view mapping, so only its sideways
// motion moves the ball.
constexpr float kViewHeight = 0.11f;
constexpr float kViewDepth = -0.07f;

void setLocalX(engine::Transform& t, float x) {
    glm::vec3 local = t.localPosition();
    local.x = x;
    t.setLocalPosition(local);
}

}  // namespace

void MultiplayerBall::Awake() {
    instance = this;
    if (!ball) ball = gameObject();
}

void MultiplayerBall::OnDestroy() {
    // A newer ball may already have taken over instance in its Awake, so only the current holder
    // clears it.
    if (instance.get() == this) instance = nullptr;
}

// isGameOver false refuses throwing here as in the level (the no-internet popup sets it).
bool MultiplayerBall::acceptsInput() const { return MyConstants::isPlayerTurn && !stopBall && MyConstants::isGameOver; }

glm::vec3 MultiplayerBall::viewPointOf(glm::vec3 screen) const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return glm::vec3(0.0f);
    return camera->ScreenToViewportPoint(glm::vec3(screen.x, kViewHeight, kViewDepth));
}

void MultiplayerBall::OnMouseDown() {
    if (!acceptsInput()) return;
    const glm::vec3 pointer = engine::Input::mousePosition();
    // Both references start at the press, so the first drag step measures from there and not from
    // the end of the previous drag.
    first = viewPointOf(pointer);
    _mouseReference = pointer;
}

void MultiplayerBall::OnMouseDrag() {
    if (!acceptsInput()) return;
    // Advanced before the hit test, so time spent off the ball counts: twelve calls of 0.05 s give
    // 0.6 s, and a release then throws with lowForce. Growth stops at about 1 s, well past
    // kFlickSeconds.
    if (timer < 1.0f) timer += engine().clock().deltaTime();
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const glm::vec3 pointer = engine::Input::mousePosition();
    engine::RaycastHit hit;
    // Off the ball nothing moves, but first and _mouseReference keep their last values, so the
    // next call that hits covers the whole gap in one step.
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(pointer), hit) || !hit.gameObject ||
        !hit.gameObject->CompareTag(kBallTag))
        return;
    second = viewPointOf(pointer);
    timer = 0.0f;
    // Viewport x runs from 0 to 1 across the screen: a drag over 0.02 of the width moves the ball
    // 0.02 * 15 = 0.3 units.
    transform().setPosition(transform().position() + (second - first) * speed);
    first = second;
    _mouseOffset = pointer - _mouseReference;
    // Degrees of roll for this step only: 10 pixels to the right give -(10 + 0) * 0.6 = -6.
    // Multiplying on the right turns the ball about its own z axis.
    _rotation.z = -(_mouseOffset.x + _mouseOffset.z) * _sensitivity;
    transform().setRotation(transform().rotation() * glm::quat(glm::radians(_rotation)));
    _mouseReference = pointer;
    // Clamped after the move, so even a large step ends within the limits. first has followed the
    // pointer regardless, so dragging back from an edge moves the ball at once.
    setLocalX(transform(), glm::clamp(transform().localPosition().x, clampXMin, clamXMax));
}

void MultiplayerBall::OnMouseUp() {
    if (!acceptsInput()) return;
    Release(engine::Input::mousePosition());
}

void MultiplayerBall::Release(glm::vec3 screen) {
    const int height = engine().screenHeight();
    // On a screen 1920 pixels high, y = 300 is 15.6 percent and only resets the timer, while y =
    // 480 is 25 percent and throws. A height of 0 counts as 0 percent and throws nothing.
    percentageOfHeight = height > 0 ? screen.y / static_cast<float>(height) * 100.0f : 0.0f;
    if (percentageOfHeight >= kBottomShare) {
        float enter = 0.0f;
        const engine::Camera* camera = engine::Camera::main();
        if (camera) {
            const engine::Ray ray = camera->ScreenPointToRay(screen);
            // The plane stands at z = kAimDepth. Only x is taken from the hit, so letting go
            // higher does not raise the aim. If the ray misses, the target stays where it was.
            if (plane.Raycast(ray, enter)) {
                point = ray.GetPoint(enter);
                if (target) target->transform().setPosition({point.x, kAimHeight, kAimDepth});
            }
        }
        if (!shoot) return;
        // Further releases stop at the check above until EnableBall runs. The strength is picked
        // now because timer is back at zero by the time Launch runs.
        shoot = false;
        appliedForceOnBall = timer < kFlickSeconds ? highForce : lowForce;
        Invoke("Launch", kLaunchDelay, [this] { Launch(); });
        // Hidden at once but left in place: Launch still reads its position 0.01 s later, and
        // EnableBall moves it back only after 0.5 s.
        showBallInHand(false);
        Invoke("EnableBall", kComeBackDelay, [this] { EnableBall(); });
    }
    timer = 0.0f;
}

// Switches drawing and collision only. The object stays active, which matters because by default
// it is the one carrying this component, its delayed calls and the computer's sequence.
void MultiplayerBall::showBallInHand(bool on) {
    if (!ball) return;
    if (auto* renderer = ball->GetComponent<engine::MeshRenderer>()) renderer->setEnabled(on);
    if (auto* collider = ball->GetComponent<engine::Collider>()) collider->setEnabled(on);
}

void MultiplayerBall::Launch() {
    if (!shootBallPrefab || !ball) return;
    engine::GameObject* thrown =
        engine::Instantiate(*shootBallPrefab, transform().position(), transform().rotation());
    thrown->SetActive(true);
    shootBall = thrown;
    const glm::vec3 aim = target ? target->transform().position() : glm::vec3(0.0f, kAimHeight, kAimDepth);
    // The direction is not normalised, so distance adds strength: an aim 5 units away gives an
    // impulse of 13 at 2.6 and 16 at 3.2.
    if (auto* body = thrown->GetComponent<engine::Rigidbody>())
        body->AddForce((aim - ball->transform().position()) * appliedForceOnBall, engine::ForceMode::Impulse);
    timer = 0.0f;
    game::play::playEffect(sounds::kThroughBall);
    game::play::playEffect(sounds::kBowling);
    Invoke("SwitchCamera", kActionViewDelay, [this] { SwitchCamera(); });
    // The first throw closes the tutorial and stores 1, which MultiplayerManager::Start reads to
    // keep it closed in later matches.
    if (engine().prefs().GetInt(MultiplayerManager::kTutorialKey) == 0) {
        engine().prefs().SetInt(MultiplayerManager::kTutorialKey, 1);
        if (MultiplayerManager* referee = MultiplayerManager::instance.get()) referee->IsPlayTutorial(false);
    }
}

// The way back to the main camera is MultiplayerCollider's, when the throw ends or is dropped.
void MultiplayerBall::SwitchCamera() {
    MultiplayerManager* referee = MultiplayerManager::instance.get();
    if (!referee) return;
    if (referee->mainCamera) referee->mainCamera->SetActive(false);
    if (referee->actionCamera) referee->actionCamera->SetActive(true);
}

// Undoes the drag and the roll and allows the next release. CancelThrowInFlight does not cancel
// this call, so the ball in hand also returns after a dropped throw.
void MultiplayerBall::EnableBall() {
    showBallInHand(true);
    if (ball) {
        ball->transform().setPosition(ballStartPos);
        ball->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    shoot = true;
}

// One round takes 9 s: aim at 2 s, sidestep at 4 s, throw at 5 s, ball back at 5.5 s, then 3.5 s
// for the throw to be counted. The referee stops the loop through StopOpponentSequence; the turn
// check at the end is a second way out.
engine::Coroutine MultiplayerBall::opponentSequence() {
    while (true) {
        co_await engine::WaitForSeconds{2.0f};
        if (target) setLocalX(target->transform(), engine().random().Range(opponentMinTarget, opponentMaxTarget));
        co_await engine::WaitForSeconds{2.0f};
        setLocalX(transform(), engine().random().Range(opponentMinClamp, opponentMaxClamp));
        co_await engine::WaitForSeconds{1.0f};
        Launch();
        showBallInHand(false);
        co_await engine::WaitForSeconds{0.5f};
        EnableBall();
        co_await engine::WaitForSeconds{3.5f};
        if (MyConstants::isPlayerTurn) co_return;
    }
}

void MultiplayerBall::PlaySequenceForOpponent() {
    // Stops an earlier run first, so two sequences cannot throw side by side.
    StopOpponentSequence();
    sequence_ = StartCoroutine(opponentSequence());
}

void MultiplayerBall::OpponentTurn() {
    if (!MyConstants::isPlayerTurn) PlaySequenceForOpponent();
}

// Restarts the whole sequence, not just the aim, and unlike OpponentTurn does so without asking
// whose turn it is.
void MultiplayerBall::SetTargetForOpponent() { PlaySequenceForOpponent(); }

void MultiplayerBall::StopOpponentSequence() {
    if (sequence_ >= 0) StopCoroutine(sequence_);
    sequence_ = -1;
}

// Covers each stage of a throw: a Launch still waiting, a ball in flight, and a ball already in
// the scoring zone whose end is pending there.
void MultiplayerBall::CancelThrowInFlight() {
    CancelInvoke("Launch");
    CancelInvoke("SwitchCamera");
    if (shootBall) engine::Destroy(shootBall.get());
    shootBall = nullptr;
    if (auto* zone = engine().world().FindObjectOfType<MultiplayerCollider>()) zone->ForgetPendingThrow();
}

void MultiplayerBall::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag(kCanTag) || !collision.rigidbody) return;
    collision.rigidbody->AddForce(transform().forward() * kPushOnCan);
}

void MultiplayerBall::reflect(engine::Reflector<MultiplayerBall>& r) {
    r.field("ball", &MultiplayerBall::ball)
        .field("ballStartPos", &MultiplayerBall::ballStartPos)
        .field("shootBallPrefab", &MultiplayerBall::shootBallPrefab)
        .field("shootBall", &MultiplayerBall::shootBall)
        .field("target", &MultiplayerBall::target)
        .field("point", &MultiplayerBall::point)
        .field("lowForce", &MultiplayerBall::lowForce)
        .field("highForce", &MultiplayerBall::highForce)
        .field("appliedForceOnBall", &MultiplayerBall::appliedForceOnBall)
        .field("shoot", &MultiplayerBall::shoot)
        .field("clampXMin", &MultiplayerBall::clampXMin)
        .field("clamXMax", &MultiplayerBall::clamXMax)
        .field("speed", &MultiplayerBall::speed)
        .field("_sensitivity", &MultiplayerBall::_sensitivity)
        .field("first", &MultiplayerBall::first)
        .field("second", &MultiplayerBall::second)
        .field("percentageOfHeight", &MultiplayerBall::percentageOfHeight)
        .field("timer", &MultiplayerBall::timer)
        .field("opponentMinTarget", &MultiplayerBall::opponentMinTarget)
        .field("opponentMaxTarget", &MultiplayerBall::opponentMaxTarget)
        .field("opponentMinClamp", &MultiplayerBall::opponentMinClamp)
        .field("opponentMaxClamp", &MultiplayerBall::opponentMaxClamp)
        .field("stopBall", &MultiplayerBall::stopBall)
        .method("Launch", &MultiplayerBall::Launch)
        .method("EnableBall", &MultiplayerBall::EnableBall)
        .method("PlaySequenceForOpponent", &MultiplayerBall::PlaySequenceForOpponent)
        .method("OpponentTurn", &MultiplayerBall::OpponentTurn)
        .method("SetTargetForOpponent", &MultiplayerBall::SetTargetForOpponent);
}
