#pragma once
// One property of its object eased from a start value to an end value: once, looping or back
// and forth, forward or in reverse, with completion listeners. Members say which property.
#include <vector>

#include "engine/object/component.h"
#include "engine/ui/ui_event.h"
#include "game/ui_anim/easing.h"

class BaseTween : public engine::Component {
public:
    float duration = 1.0f;
    float delay = 0.0f;
    TweenType type = TweenType::Once;
    EaseType easing = EaseType::Linear;
    bool runOnStart = true;
    // Removes the component after its first end, whatever the type.
    bool oneTime = true;
    // Loops wait the delay again before each round.
    bool useDelayInLoop = false;
    // Runs at every end; a Once run then drops its code listeners.
    engine::ui::UiEvent<> completeAction;
    std::vector<TransitionParams> transitionParams;

    bool isRunning_ = false;
    float t_ = 0.0f;
    int dir_ = 1;
    TransitionParams currentParam_;

    void startTransition();
    // trIndex -1 (or out of range) uses the component's own duration, delay and easing.
    void start(bool forward, int trIndex);
    void playForward() { start(true, -1); }
    void playReverse() { start(false, -1); }
    void delayStart() { isRunning_ = true; }

    void Start() override;
    void Update() override;

    // One frame step of dt seconds; public so a caller can drive it.
    void Step(float dt);

protected:
    // The property at time t of d with the given ease, and at its two ends.
    virtual void applyAt(float t, float d, EaseType ease) = 0;
    virtual void applyFrom() = 0;
    virtual void applyTo() = 0;
    TransitionParams ownParams() const { return {duration, delay, easing}; }

private:
    void reachEnd(bool forward);
};

// The fields and operations every member lists.
template <class T>
void reflectTween(engine::Reflector<T>& r) {
    r.field("duration", &T::duration)
        .field("delay", &T::delay)
        .field("type", &T::type)
        .field("easing", &T::easing)
        .field("runOnStart", &T::runOnStart)
        .field("oneTime", &T::oneTime)
        .field("useDelayInLoop", &T::useDelayInLoop)
        .field("transitionParams", &T::transitionParams)
        .field("isRunning_", &T::isRunning_)
        .field("t_", &T::t_)
        .field("dir_", &T::dir_)
        .method("start", &T::start)
        .method("startTransition", &T::startTransition)
        .method("delayStart", &T::delayStart)
        .method("playForward", &T::playForward)
        .method("playReverse", &T::playReverse);
}
