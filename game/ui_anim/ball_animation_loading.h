#pragma once
// The loading screen's ball: a moment after the screen starts it rolls to its target, knocks
// the standing cans over when it gets there, and a little later the next scene in build order
// loads.
#include <functional>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"

class BallAnimationLoading : public engine::Component {
    TT_COMPONENT(BallAnimationLoading)
public:
    static constexpr float kSetOffDelay = 1.25f;
    static constexpr float kLoadDelay = 2.0f;  // after the ball sets off
    static constexpr float kArrivalDistance = 0.00001f;

    engine::Ref<engine::GameObject> ball;
    engine::Ref<engine::GameObject> target;
    // Canvas units a second on a screen, world units elsewhere.
    float speed = 1000.0f;
    engine::Ref<engine::GameObject> b1;  // shown on arrival
    engine::Ref<engine::GameObject> b2;
    engine::Ref<engine::GameObject> b3;
    engine::Ref<engine::GameObject> c1;  // hidden on arrival
    engine::Ref<engine::GameObject> c2;
    bool reached = true;
    // While this holds (a question to the player is still open), the load is left to whoever
    // asked it.
    std::function<bool()> holdsLoad;

    void Start() override;
    void FixedUpdate() override;

    static void reflect(engine::Reflector<BallAnimationLoading>& r);

private:
    void loadNextScene();
    void arrive();
    // Screen pixels per unit of speed: the canvas's scale for a ball on a screen.
    float unitScale() const;
};
