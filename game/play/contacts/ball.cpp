/*
 * Handles a thrown ball from its first appearance to its removal. OnEnable registers it as the
 * latest ball, copies the level's wind and starts its lifetime; FixedUpdate pushes it with that
 * wind until a collision. OnCollisionEnter picks a reaction by the tag of the object hit, passes
 * the score to the GameManager and switches the component off. The oneTime flag is what later
 * contacts are checked against.
 */
#include "game/play/contacts/ball.h"

#include "engine/anim/particle_system.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/object/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"
#include "game/content/level_template.h"
#include "game/core/run_state.h"
#include "game/core/sound_names.h"
#include "game/play/contacts/card_board.h"
#include "game/play/game_manager.h"
#include "game/play/play_feedback.h"

namespace tags = game::content::tags;
using game::play::heavyImpact;
using game::play::playEffect;
using game::play::playRandomCanSound;

engine::Ref<Ball> Ball::instance;

namespace {

// The constant exists only so that the reset is registered during static initialisation. The reset
// drops the reference to the last ball.
[[maybe_unused]] const bool kBallRunStateListed = game::ListRunStateReset([] { Ball::instance.reset(); });

// Moves a level effect to a place and plays it.
void playEffectObjectAt(const engine::Ref<engine::GameObject>& effect, const glm::vec3& position) {
    if (!effect) return;
    // Placed before it is activated, so the effect doesn't show for a moment at its old position.
    effect->transform().setPosition(position);
    effect->SetActive(true);
    if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) particles->Play();
}

bool tagged(const engine::GameObject& object, std::string_view tag) { return object.tag() == tag; }

}  // namespace

void Ball::OnEnable() {
    // Enabling the component again must not start a second lifetime or read the wind anew.
    if (armed_) return;
    armed_ = true;
    instance = this;
    if (engine::GameObject* holder = engine().world().Find("GameManager"))
        gamemangerscript = holder->GetComponent<GameManager>();
    // A copy, so a later change of the level's wind doesn't affect a ball already in flight.
    if (gamemangerscript) wind = gamemangerscript->windforce;
    engine::Destroy(gameObject(), kLifeSeconds);
}

void Ball::FixedUpdate() {
    if (windStop) return;
    if (auto* body = GetComponent<engine::Rigidbody>()) body->AddRelativeForce(wind);
}

// Collisions still arrive after the component is disabled, which is why a flag is needed besides
// setEnabled.
void Ball::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (oneTime && other) {
        if (tagged(*other, tags::kTincan)) {
            knockCan(*other);
        } else if (tagged(*other, tags::kSpawnCan)) {
            countSpawnCan();
        } else if (tagged(*other, tags::kCardBoard) && !once) {
            countCardBoard(*other);
        } else if (tagged(*other, tags::kParachute)) {
            countParachute(*other);
        } else if (tagged(*other, tags::kTarget)) {
            countTarget(*other);
        }
    }
    // Whatever it touched first ends the wind; oneTime still guards the later contacts.
    setEnabled(false);
}

// Only pushes the can and leaves the count alone: a tin can is counted when it drops into
// BottomCubeObject's trigger.
void Ball::knockCan(engine::GameObject& can) {
    oneTime = false;
    if (auto* body = can.GetComponent<engine::Rigidbody>()) {
        body->AddForce({0.0f, kCanLift, 0.0f});
        game::play::addLimitedTorque(*body, {kCanTwist, 0.0f, 0.0f}, false);
    }
    heavyImpact();
    playRandomCanSound();
}

void Ball::countSpawnCan() {
    heavyImpact();
    spawnHitEffect();
    if (gamemangerscript) gamemangerscript->reduceCannum();
    playRandomCanSound();
}

void Ball::countCardBoard(engine::GameObject& card) {
    oneTime = false;
    card.SetActive(false);
    const auto* board = card.GetComponent<CardBoard>();
    // A card without a CardBoard component counts as number 1.
    if (gamemangerscript) gamemangerscript->reducedCardNo(board ? board->cardNo : 1);
    once = true;
    playEffect(sounds::kCardBoard);
    spawnHitEffect();
}

void Ball::countParachute(engine::GameObject& parachute) {
    oneTime = false;
    spawnHitEffect();
    if (gamemangerscript)
        playEffectObjectAt(gamemangerscript->parachuteParticles,
                           parachute.transform().position() + kParachuteEffectOffset);
    parachute.SetActive(false);
    if (gamemangerscript) gamemangerscript->reduceCannum();
    playEffect(sounds::kParachute);
}

void Ball::countTarget(engine::GameObject& target) {
    oneTime = false;
    spawnHitEffect();
    if (gamemangerscript) playEffectObjectAt(gamemangerscript->targetParticles, target.transform().position());
    if (gamemangerscript) gamemangerscript->reduceCannum();
    playEffect(sounds::kTarget);
}

// Uses the ball's own centre, not the point of contact.
void Ball::spawnHitEffect() { game::play::spawnAt(hitEffect.get(), transform().position()); }

void Ball::reflect(engine::Reflector<Ball>& r) {
    r.field("oneTime", &Ball::oneTime)
        .field("once", &Ball::once)
        .field("windStop", &Ball::windStop)
        .field("wind", &Ball::wind)
        .field("gamemangerscript", &Ball::gamemangerscript)
        .field("hitEffect", &Ball::hitEffect);
}
