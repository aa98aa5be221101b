#pragma once
// The thrown ball: drifts with the level's wind and knocks, counts or pops the first target it
// meets. It lives three seconds.
#include <glm/vec3.hpp>

#include "engine/object/component.h"

class GameManager;

class Ball : public engine::Component {
    TT_COMPONENT(Ball)
public:
    static engine::Ref<Ball> instance;  // the ball thrown last

    static constexpr float kLifeSeconds = 3.0f;
    static constexpr float kCanLift = 65.5f;     // newtons, world up
    static constexpr float kCanTwist = 700.5f;   // newton metres, about world right
    static constexpr glm::vec3 kParachuteEffectOffset{-0.02f, -0.5f, 0.0f};

    bool oneTime = true;
    bool once = false;
    bool windStop = false;
    glm::vec3 wind{0.0f};
    engine::Ref<GameManager> gamemangerscript;
    engine::Ref<engine::GameObject> hitEffect;

    // Armed when it first shows, so the inactive template it is copied from stays.
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void reflect(engine::Reflector<Ball>& r);

private:
    void knockCan(engine::GameObject& can);
    void countSpawnCan();
    void countCardBoard(engine::GameObject& card);
    void countParachute(engine::GameObject& parachute);
    void countTarget(engine::GameObject& target);
    void spawnHitEffect();
    bool armed_ = false;
};
