#pragma once
// The swipe throw: a flick that starts on the ready ball ("Shoot") throws a ball whose force
// band follows how long the flick took and whose push follows how far and which way it went.
#include <vector>

#include "engine/input/swipe_gesture.h"
#include "engine/object/component.h"
#include "game/core/stored_values.h"
#include "game/launcher/shoot_zone.h"
#include "game/play/flick_math.h"

class FlickShoot : public engine::Component {
    TT_COMPONENT(FlickShoot)
public:
    static constexpr const char* kShootZoneName = game::launcher::kShootZoneName;
    static constexpr float kReadyAgainDelay = 0.5f;
    // Child number 1 of a thrown ball: the trail switched on for fast throws.
    static constexpr int kFastEffectChild = 1;

    std::vector<engine::Ref<engine::GameObject>> launch;
    std::vector<engine::Ref<engine::GameObject>> shootObject;
    std::vector<engine::Ref<engine::GameObject>> source;
    engine::Ref<engine::GameObject> GestureObj;
    engine::Ref<engine::SwipeGesture> Gesture;
    float touchTimeStart = 0.0f;
    float touchTimeFinish = 0.0f;
    float timeInterval = 0.0f;
    float percentageOfHeight = 0.0f;
    float timePadding = 0.0f;

    void OnEnable() override;
    void OnDisable() override;

    void OnSwipeStart(const engine::Swipe& swipe);
    void OnSwiping(const engine::Swipe& swipe);
    void OnSwipe(const engine::Swipe& swipe);
    void OnSwipeEnd(const engine::Swipe& swipe);

    void EE();
    void ReduceBallCustom();

    // The skin in use ("CurrentBall"), kept inside the lists.
    int currentSkin() const;
    engine::GameObject* readyBall() const;

    static void reflect(engine::Reflector<FlickShoot>& r);

private:
    void throwBall(const engine::Swipe& swipe);
    bool startsOnShootZone(const engine::Swipe& swipe) const;
    void clearTiming();
    engine::GameObject* spawnThrownBall(game::play::FlickBand band, engine::GameObject& ready);

    mutable game::StoredBallIndexCache skin_;
};
