/*
 * Moves one icon through a timed sequence, with FixedUpdate choosing the step by phase_.
 * Initialise must come first, since it supplies the target, controller and modes that the later
 * steps read. StartAnimation's delayed call then shows the image and picks a random direction,
 * spreadStep pushes the icon outwards and records where the flight begins, flyStep carries it to
 * the target, and arrive ends the run. Both moving phases count on t_, so it is set to zero as
 * each begins.
 */
#include "game/ui_anim/royal_collecting_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/object/reflector.h"
#include "engine/platform/random.h"
#include "engine/runtime/engine.h"
#include "game/ui_anim/royal_collecting_controller.h"

void RoyalCollectingAnimation::Awake() {
    if (!_image) _image = GetComponent<engine::ui::Image>();
    showImage(false);
}

// Puts the icon back at its parent's origin at full scale, which a reused icon needs after an
// earlier flight moved and shrank it. A null parent leaves it where it hangs.
void RoyalCollectingAnimation::Initialise(RoyalCollectingController* controller, engine::GameObject* target,
                                          engine::GameObject* parent, PLAY_SOUND_MODE sound, EXPANSION_MODE expansion) {
    _itemDisplayerTransform = target;
    if (parent) gameObject()->SetParent(parent, false);
    transform().setLocalPosition(glm::vec3(0.0f));
    transform().setLocalScale(glm::vec3(1.0f));
    _playSoundMode = sound;
    _expansionMode = expansion;
    Royal_collectinController = controller;
    gameObject()->SetActive(true);
}

void RoyalCollectingAnimation::StartAnimation() {
    phase_ = Phase::Waiting;
    // Drops a start still pending, so calling this twice leads to one launch. The phase is already
    // Waiting, which keeps takeIcon from handing the icon out during the delay.
    CancelInvoke("StartAnimation");
    Invoke("StartAnimation", kStartDelay, [this] {
        _animationRunning = true;
        showImage(true);
        beginMotion();
    });
}

void RoyalCollectingAnimation::beginMotion() {
    t_ = 0.0f;
    speed_ = 1.0f;
    if (_playSoundMode == Start_Beginning && Royal_collectinController) Royal_collectinController->PlayCollectingSound();
    engine::Random& random = engine().random();
    const float dx = (random.value() - 0.5f) * _moveHorizontalFactor;
    // With the default factors, Explosive gives dy between -3 and 3, while Going_Up always uses
    // the full 6; dx lies between -6 and 6 in both modes.
    const float dy = _expansionMode == Explosive ? (random.value() - 0.5f) * moveUpFactor : moveUpFactor;
    direction_ = {dx, dy, 0.0f};
    phase_ = Phase::Spreading;
}

void RoyalCollectingAnimation::FixedUpdate() {
    const float dt = engine().clock().fixedDeltaTime();
    if (phase_ == Phase::Spreading) spreadStep(dt);
    else if (phase_ == Phase::Flying) flyStep(dt);
}

void RoyalCollectingAnimation::spreadStep(float dt) {
    t_ += dt * _animationSpeed;
    // Going_Up damps the rise alone and keeps the sideways drift at full strength; Explosive damps
    // both.
    const glm::vec3 step = _expansionMode == Going_Up ? glm::vec3(direction_.x, direction_.y * speed_, 0.0f)
                                                      : glm::vec3(direction_.x * speed_, direction_.y * speed_, 0.0f);
    transform().setPosition(transform().position() + step);
    const float length = std::max(_expansionDuration, 1e-4f);
    // Decays from 1 to e^-4, about 0.018, by the end of the spread. The floor on length prevents a
    // division by zero.
    speed_ = std::exp(-4.0f * t_ / length);
    if (t_ < _expansionDuration) return;
    t_ = 0.0f;
    flightStart_ = transform().position();
    // A factor near zero would blow the scale up, so it counts as 1 and the size stays.
    const float shrink = std::abs(_scaleDiminutionFactor) > 1e-4f ? _scaleDiminutionFactor : 1.0f;
    targetScale_ = transform().localScale() / shrink;
    phase_ = Phase::Flying;
}

void RoyalCollectingAnimation::flyStep(float dt) {
    t_ += dt * _animationSpeed;
    const float k = std::clamp(t_, 0.0f, 1.0f);
    // The display's place now: a moving display is followed.
    const glm::vec3 target = _itemDisplayerTransform ? _itemDisplayerTransform->transform().position() : flightStart_;
    transform().setPosition(flightStart_ + (target - flightStart_) * k);
    const glm::vec3 scale = transform().localScale();
    // Blends from the current scale, not the one at take-off, so the shrinking runs ahead of the
    // movement; at k = 1 it lands exactly on targetScale_.
    transform().setLocalScale(scale + (targetScale_ - scale) * k);
    if (t_ >= 1.0f) arrive();
}

// End_The_Collect notifies the controller and destroys the icon. In the other modes it stays,
// hidden, and clearing _animationRunning lets takeIcon hand it out again.
void RoyalCollectingAnimation::arrive() {
    phase_ = Phase::Arrived;
    if (_playSoundMode == End_The_Collect) {
        if (Royal_collectinController) Royal_collectinController->PlayCollectingSound();
        engine::Destroy(gameObject());
    }
    _animationRunning = false;
    showImage(false);
}

void RoyalCollectingAnimation::showImage(bool on) {
    if (_image) _image->setEnabled(on);
}

void RoyalCollectingAnimation::reflect(engine::Reflector<RoyalCollectingAnimation>& r) {
    r.field("moveUpFactor", &RoyalCollectingAnimation::moveUpFactor)
        .field("_moveHorizontalFactor", &RoyalCollectingAnimation::_moveHorizontalFactor)
        .field("_scaleDiminutionFactor", &RoyalCollectingAnimation::_scaleDiminutionFactor)
        .field("_expansionDuration", &RoyalCollectingAnimation::_expansionDuration)
        .field("_animationSpeed", &RoyalCollectingAnimation::_animationSpeed)
        .field("_image", &RoyalCollectingAnimation::_image)
        .field("_animationRunning", &RoyalCollectingAnimation::_animationRunning)
        .field("_itemDisplayerTransform", &RoyalCollectingAnimation::_itemDisplayerTransform)
        .field("_playSoundMode", &RoyalCollectingAnimation::_playSoundMode)
        .field("_expansionMode", &RoyalCollectingAnimation::_expansionMode);
}
