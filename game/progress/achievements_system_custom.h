#pragma once
// A reward reveal: each showing counts one more unlock (and, for a ball reveal, shows and equips
// the next ball), opens the reward canvas after timeToClose, and on claim flies a coin from
// startPoint to destinationPoint before inviting a tap to continue. Visual: it books no coins.
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"

class AchievementsSystemCustom : public engine::Component {
    TT_COMPONENT(AchievementsSystemCustom)
public:
    static constexpr float kWait1Delay = 0.2f;
    static constexpr float kWait3Delay = 2.28f;
    static constexpr float kClaimRadius = 0.9f;
    static constexpr float kRestRadius = 3.6f;

    static engine::Ref<AchievementsSystemCustom> instance;

    float timeToClose = 1.0f;
    engine::Ref<engine::GameObject> reward_Canvas, ps, particleSystemTemp, startPoint, destinationPoint, coinIcon,
        tapToContinue, fx;
    std::vector<engine::Ref<engine::GameObject>> allBalls;
    bool move = false;
    bool Isball = false;
    float shapeRadius = kRestRadius;
    bool emitting = true;
    // Distance covered per second of the flight (world units; the canvas is in pixels).
    float flightSpeed = 0.5f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    void Closing();
    void ClaimButtonPressed();
    void Wait1();
    void Wait3();
    void Wait();

    static void ResetStatics() { instance.reset(); }
    static void reflect(engine::Reflector<AchievementsSystemCustom>& r);

private:
    bool wired() const { return reward_Canvas && tapToContinue; }
    void setCoinIconScale(float s);
};
