#pragma once
// The ball in hand of the match, thrown for both sides. The player slides it sideways by
// dragging it and throws by letting go over the upper part of the screen: the release point
// picks the aim, a quick flick (let go within 0.5 s of last moving over the ball) the hard
// strength. The computer runs a timed sequence with a random aim and release place and the
// strength of the player's last throw.
#include <glm/vec3.hpp>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/physics/plane.h"

class MultiplayerBall : public engine::Component {
    TT_COMPONENT(MultiplayerBall)
public:
    static engine::Ref<MultiplayerBall> instance;
    static constexpr float kAimHeight = -2.094f;
    static constexpr float kAimDepth = 4.79f;
    static constexpr float kBottomShare = 20.0f;  // percent of the screen height that throws nothing
    static constexpr float kFlickSeconds = 0.5f;
    static constexpr float kLaunchDelay = 0.01f;
    static constexpr float kComeBackDelay = 0.5f;
    static constexpr float kActionViewDelay = 0.3f;
    static constexpr float kPushOnCan = 500.0f;
    static constexpr const char* kCanTag = "tincan";
    static constexpr const char* kBallTag = "Ball";

    engine::Ref<engine::GameObject> ball;
    glm::vec3 ballStartPos{0.0f};
    engine::Ref<engine::GameObject> shootBallPrefab;
    engine::Ref<engine::GameObject> shootBall;
    engine::Ref<engine::GameObject> target;
    engine::Plane plane{glm::vec3(0.0f, 0.0f, 1.0f), -kAimDepth};
    glm::vec3 point{0.0f};
    float lowForce = 2.6f;
    float highForce = 3.2f;
    float appliedForceOnBall = 2.6f;
    bool shoot = true;
    float clampXMin = -1.0f;
    float clamXMax = 1.0f;
    float speed = 15.0f;
    float _sensitivity = 0.6f;
    glm::vec3 first{0.0f}, second{0.0f};
    glm::vec3 _mouseReference{0.0f}, _mouseOffset{0.0f}, _rotation{0.0f};
    float percentageOfHeight = 0.0f;
    float timer = 0.0f;
    float opponentMinTarget = -0.8f, opponentMaxTarget = 0.8f;
    float opponentMinClamp = -0.8f, opponentMaxClamp = 0.8f;
    bool stopBall = false;

    void Awake() override;
    void OnDestroy() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void Launch();
    void EnableBall();
    void SwitchCamera();
    void PlaySequenceForOpponent();
    void OpponentTurn();
    void SetTargetForOpponent();
    // Ends the computer's sequence (its turn is over).
    void StopOpponentSequence();
    // The ball in the air is taken off the table and its throw will not be counted.
    void CancelThrowInFlight();
    // The release step for a pointer at `screen` (pixels, y up).
    void Release(glm::vec3 screen);

    static void reflect(engine::Reflector<MultiplayerBall>& r);

private:
    bool acceptsInput() const;
    glm::vec3 viewPointOf(glm::vec3 screen) const;
    void showBallInHand(bool on);
    engine::Coroutine opponentSequence();
    int sequence_ = -1;
};
