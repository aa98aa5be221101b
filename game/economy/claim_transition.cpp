/*
 * Restarts a scale tween on each enable, at once or after a delay, and puts it back to its
 * beginning on disable. Every start goes through startOnce, which rewinds the tween and replaces a
 * start still waiting.
 */
#include "game/economy/claim_transition.h"

#include "engine/object/reflector.h"
#include "game/core/sound_manager.h"
#include "game/core/sound_names.h"

void ClaimTransition::OnEnable() {
    startOnce();
    // The showing starts a second time when it runs on start; both starts wait the same delay.
    if (runOnStart) startOnce();
}

void ClaimTransition::startOnce() {
    currentParam_ = ownParams();
    t_ = 0.0f;
    dir_ = 1;
    // Without the cancel, two starts in a row would leave two timers, and the sound would play
    // twice.
    CancelInvoke("delayStart");
    if (currentParam_.delay > 0.0f) {
        isRunning_ = false;
        Invoke("delayStart", currentParam_.delay, [this] { delayedStart(); });
    } else {
        isRunning_ = true;
    }
}

void ClaimTransition::delayedStart() {
    isRunning_ = true;
    SoundManager::Instance()->PlaySound(sounds::kClaim);
}

void ClaimTransition::OnDisable() {
    // A timer left pending would set the tween running while the button is hidden.
    CancelInvoke("delayStart");
    isRunning_ = false;
    resetPositionToBegin();
}

void ClaimTransition::reflect(engine::Reflector<ClaimTransition>& r) {
    reflectTween(r);
    r.field("from", &ClaimTransition::from)
        .field("to", &ClaimTransition::to)
        .method("resetPositionToBegin", &ClaimTransition::resetPositionToBegin)
        .method("resetPositionToEnd", &ClaimTransition::resetPositionToEnd);
}
