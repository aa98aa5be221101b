/*
 * The owner calls Initialise and then StartAnimation; from there phase_ advances by itself, and
 * the owner can read it together with _animationRunning to see whether the icon is free.
 */
#pragma once
// One coin icon of the collect effect: it waits a moment, spreads out from where it popped,
// slowing down, then flies into the coin display, shrinking, and hides.
#include <glm/vec3.hpp>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/image.h"

// Forward declared because the controller's header includes this one.
class RoyalCollectingController;

class RoyalCollectingAnimation : public engine::Component {
    TT_COMPONENT(RoyalCollectingAnimation)
public:
    enum PLAY_SOUND_MODE { None = 0, Start_Beginning = 1, End_The_Collect = 2 };
    enum EXPANSION_MODE { Going_Up = 0, Explosive = 1 };
    enum class Phase { Idle, Waiting, Spreading, Flying, Arrived };
    static constexpr float kStartDelay = 0.2f;

    float moveUpFactor = 6.0f;
    float _moveHorizontalFactor = 12.0f;
    // The scale at take-off is divided by this, so 2 lands the icon at half size.
    float _scaleDiminutionFactor = 2.0f;
    float _expansionDuration = 0.35f;
    // Multiplies time in both moving phases: at 1.6 the spread takes 0.35 / 1.6, about 0.22 s, and
    // the flight 1 / 1.6, about 0.63 s.
    float _animationSpeed = 1.6f;
    engine::Ref<engine::ui::Image> _image;
    bool _animationRunning = false;
    engine::Ref<RoyalCollectingController> Royal_collectinController;
    engine::Ref<engine::GameObject> _itemDisplayerTransform;
    PLAY_SOUND_MODE _playSoundMode = None;
    EXPANSION_MODE _expansionMode = Going_Up;

    void Initialise(RoyalCollectingController* controller, engine::GameObject* target, engine::GameObject* parent,
                    PLAY_SOUND_MODE sound, EXPANSION_MODE expansion);
    void StartAnimation();
    Phase phase() const { return phase_; }

    void Awake() override;
    void FixedUpdate() override;

    static void reflect(engine::Reflector<RoyalCollectingAnimation>& r);

private:
    void beginMotion();
    void spreadStep(float dt);
    void flyStep(float dt);
    void arrive();
    void showImage(bool on);

    Phase phase_ = Phase::Idle;
    float t_ = 0.0f;
    float speed_ = 1.0f;
    // Distance added per fixed step, before speed_ damps it.
    glm::vec3 direction_{0.0f};
    glm::vec3 flightStart_{0.0f};
    glm::vec3 targetScale_{1.0f};
};
