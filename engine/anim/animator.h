#pragma once
// A small state machine of named clip states: Play(state), bool and trigger parameters and
// transitions between states. Switching the component off freezes the pose where it is.
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_sampler.h"
#include "engine/object/component.h"

namespace engine {

class Animator : public Component {
    TT_COMPONENT(Animator)
public:
    struct State {
        std::string name;
        SharedClip clip;
        float speed = 1.0f;
    };
    // From `from` ("" = any state) to `to` when the parameter holds: a trigger set, or a bool
    // equal to `whenTrue`. A parameter "" means: when `from` has played to its end.
    struct Transition {
        std::string from;
        std::string to;
        std::string parameter;
        bool whenTrue = true;
    };

    std::string defaultState;  // entered when first enabled; "" = the first state added
    bool unscaledTime = false;
    float speed = 1.0f;

    void AddState(const std::string& name, AnimationClip clip, float stateSpeed = 1.0f);
    void AddState(const std::string& name, SharedClip clip, float stateSpeed = 1.0f);
    void AddTransition(Transition transition);
    bool HasState(const std::string& name) const;

    // Enters the state from its start; an unknown name logs a warning and changes nothing.
    void Play(const std::string& stateName, float normalizedTime = 0.0f);
    const std::string& currentState() const { return current_; }
    float currentStateTime() const { return time_; }
    bool currentStateFinished() const { return finished_; }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    // Advances the current state by dt and follows transitions (called by the animation module).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

    static void reflect(Reflector<Animator>& r);

private:
    struct Parameter {
        std::string name;
        bool value = false;
        bool trigger = false;
    };
    const State* findState(const std::string& name) const;
    Parameter* findParameter(const std::string& name);
    void followTransitions();
    void enter(const State& state, float normalizedTime);

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<Parameter> parameters_;
    std::string current_;
    float time_ = 0.0f;
    bool finished_ = false;
    bool entered_ = false;
    unsigned generation_ = 0;  // counts state entries, so an event's Play is not undone
    ClipSampler sampler_;
};

}  // namespace engine
