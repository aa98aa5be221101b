/*
 * Starts the clip on each enable, at once or, when reversed, through a named delayed call that
 * disabling cancels. Both ways end in one routine that sets speed and time before playing.
 */
#include "game/ui_anim/animation_speed_handler.h"

#include "engine/anim/animation.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"

void AnimationSpeedHandler::OnEnable() {
    if (!reverseAnim) {
        playFromTheEnd(speed);
        return;
    }
    Invoke("playReversed", kReverseDelay, [this] { playFromTheEnd(-speed); });
}

// A switched-off object keeps no pending start for when it comes back.
void AnimationSpeedHandler::OnDisable() { CancelInvoke("playReversed"); }

void AnimationSpeedHandler::playFromTheEnd(float at) {
    auto* animation = GetComponent<engine::Animation>();
    engine::AnimationState* state = animation ? animation->state(kClip) : nullptr;
    if (!state) {
        // Warned once per component, however often it is enabled.
        if (!warned_)
            engine::Log::warning("AnimationSpeedHandler on " + gameObject()->path() + ": no \"" + kClip + "\" clip to play");
        warned_ = true;
        return;
    }
    state->speed = at;
    // With a speed of 2 reversed to -2, the clip runs from its length back towards 0.
    state->time = state->length();
    animation->Play(kClip);
}

void AnimationSpeedHandler::reflect(engine::Reflector<AnimationSpeedHandler>& r) {
    r.field("speed", &AnimationSpeedHandler::speed).field("reverseAnim", &AnimationSpeedHandler::reverseAnim);
}
