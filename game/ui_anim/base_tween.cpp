/*
 * Runs a clock t_ between 0 and the duration, up or down by dir_, and hands it to the member's
 * applyAt. Starting picks the parameters, then startTransition waits out any delay; Step does the
 * rest until reachEnd decides what follows.
 */
#include "game/ui_anim/base_tween.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/runtime/engine.h"

void BaseTween::Start() {
    if (!runOnStart) return;
    currentParam_ = ownParams();
    t_ = 0.0f;
    dir_ = 1;
    startTransition();
}

void BaseTween::startTransition() {
    // A restart during the wait must not leave the earlier delayed start pending.
    CancelInvoke("delayStart");
    if (currentParam_.delay > 0.0f) {
        isRunning_ = false;
        Invoke("delayStart", currentParam_.delay, [this] { delayStart(); });
    } else {
        currentParam_.delay = 0.0f;
        isRunning_ = true;
    }
}

void BaseTween::start(bool forward, int trIndex) {
    const bool listed = trIndex >= 0 && trIndex < static_cast<int>(transitionParams.size());
    currentParam_ = listed ? transitionParams[static_cast<std::size_t>(trIndex)] : ownParams();
    t_ = forward ? 0.0f : currentParam_.duration;
    dir_ = forward ? 1 : -1;
    startTransition();
}

void BaseTween::Update() { Step(engine().clock().deltaTime()); }

void BaseTween::Step(float dt) {
    if (!isRunning_) return;
    t_ += dt * static_cast<float>(dir_);
    const float d = currentParam_.duration;
    // t_ may pass an end by part of a frame; the member sees only 0 to d.
    applyAt(std::clamp(t_, 0.0f, d), d, currentParam_.easing);
    const bool forward = dir_ > 0;
    if ((forward && t_ >= d) || (!forward && t_ <= 0.0f)) reachEnd(forward);
}

void BaseTween::reachEnd(bool forward) {
    if (forward) applyTo(); else applyFrom();
    switch (type) {
        case TweenType::PingPong:
            // Drops the overshoot: at duration 1, a t_ of 1.03 turns back from 1.
            t_ = forward ? currentParam_.duration : 0.0f;
            dir_ = -dir_;
            completeAction.Invoke();
            break;
        case TweenType::Loop:
            // A reverse loop starts again from the end, or it would end at once.
            t_ = forward ? 0.0f : currentParam_.duration;
            if (forward) applyFrom(); else applyTo();
            completeAction.Invoke();
            if (useDelayInLoop && currentParam_.delay > 0.0f) startTransition();
            break;
        case TweenType::Once:
            // Stopped before the listeners run, so one that starts the tween again keeps it
            // running unless oneTime is set.
            isRunning_ = false;
            completeAction.Invoke();
            completeAction.RemoveAllListeners();
            break;
    }
    if (oneTime) {
        isRunning_ = false;
        engine::Destroy(this);
    }
}
