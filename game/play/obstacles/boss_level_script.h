#pragma once
// The boss of a boss level: each ball takes "BallHealthPref" off its health; when none is left
// it plays its defeat and the level is won.
#include "engine/object/component.h"

class BossLevelScript : public engine::Component {
    TT_COMPONENT(BossLevelScript)
public:
    static engine::Ref<BossLevelScript> instance;
    static constexpr const char* kBallHealthPref = "BallHealthPref";
    static constexpr const char* kBallmassPref = "BallmassPref";
    static constexpr float kCompleteDelay = 3.0f;

    int ballHealth = 1;
    int ballmass = 1;
    engine::Ref<engine::GameObject> bossLevelAnimation;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void reflect(engine::Reflector<BossLevelScript>& r);

private:
    void defeated();
    bool defeated_ = false;
};
