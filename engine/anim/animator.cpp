/*
 * Runs a state machine whose states are clips. Advance enters the default state if none was
 * entered yet, follows a transition that holds, steps the current clip through the sampler, and
 * tries the transitions again if the clip ended. Every change of state goes through enter, which
 * raises a generation number; Advance compares it to notice that an event switched state while the
 * clip was being stepped.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/anim/animation_module.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"

namespace engine {

void Animator::AddState(const std::string& name, AnimationClip clip, float stateSpeed) {
    AddState(name, std::make_shared<const AnimationClip>(std::move(clip)), stateSpeed);
}

void Animator::AddState(const std::string& name, SharedClip clip, float stateSpeed) {
    // Replacing a state keeps its place in the list, so the first state added remains the default.
    for (auto& s : states_) {
        if (s.name == name) {
            s.clip = std::move(clip);
            s.speed = stateSpeed;
            return;
        }
    }
    states_.push_back({name, std::move(clip), stateSpeed});
}

void Animator::AddTransition(Transition transition) { transitions_.push_back(std::move(transition)); }

bool Animator::HasState(const std::string& name) const { return findState(name) != nullptr; }

const Animator::State* Animator::findState(const std::string& name) const {
    for (const auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

Animator::Parameter* Animator::findParameter(const std::string& name) {
    for (auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

void Animator::enter(const State& state, float normalizedTime) {
    current_ = state.name;
    // Turns a fraction into seconds: 0.25 of a 2 s clip starts at 0.5. A state without a clip
    // starts at 0.
    time_ = state.clip ? std::clamp(normalizedTime, 0.0f, 1.0f) * state.clip->length : 0.0f;
    finished_ = false;
    entered_ = true;
    ++generation_;
    sampler_.Reset();
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    const State* s = findState(stateName);
    if (!s) {
        Log::warning("animator on '" + objectName() + "' has no state '" + stateName + "'");
        return;
    }
    enter(*s, normalizedTime);
}

void Animator::SetTrigger(const std::string& name) {
    Parameter* p = findParameter(name);
    if (!p) {
        parameters_.push_back({name, true, true});
        return;
    }
    p->value = true;
    p->trigger = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (Parameter* p = findParameter(name)) p->value = false;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Parameter* p = findParameter(name)) {
        p->value = value;
        p->trigger = false;
        return;
    }
    parameters_.push_back({name, value, false});
}

bool Animator::GetBool(const std::string& name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return p.value;
    return false;
}

// Takes the first transition that holds, in the order they were added, and stops there, so one
// call changes state at most once.
void Animator::followTransitions() {
    for (const Transition& t : transitions_) {
        if (!t.from.empty() && t.from != current_) continue;
        // Without this, an any-state transition on a bool would restart its own target on every
        // Advance while the bool holds.
        if (t.from.empty() && t.to == current_) continue;
        bool go = false;
        Parameter* p = nullptr;
        if (t.parameter.empty()) {
            go = finished_;
        } else if ((p = findParameter(t.parameter))) {
            go = p->trigger ? p->value : p->value == t.whenTrue;
        }
        if (!go) continue;
        if (p && p->trigger) p->value = false;  // a trigger is used up by the transition it fires
        if (const State* next = findState(t.to)) enter(*next, 0.0f);
        return;
    }
}

void Animator::Advance(float dt) {
    // Play() before the first Advance sets entered_ too, so the default does not replace that
    // choice. With no state to enter yet, the next Advance tries again.
    if (!entered_) {
        const State* first = defaultState.empty() ? (states_.empty() ? nullptr : &states_.front()) : findState(defaultState);
        if (!first) return;
        enter(*first, 0.0f);
    }
    followTransitions();
    const State* s = findState(current_);
    if (!s || !s->clip) return;
    // The copy keeps the clip alive while its events run, as a handler may replace it through
    // AddState. For the same reason s is not used after Step.
    const SharedClip clip = s->clip;
    float t = time_;
    const unsigned generation = generation_;
    const bool playing = sampler_.Step(*clip, clip->wrapMode, *gameObject(), t, dt * speed * s->speed);
    // A handler entered a state: time_ and finished_ already belong to that entry, while t is the
    // old clip's time.
    if (generation != generation_) return;
    time_ = t;
    finished_ = !playing;
    if (finished_) followTransitions();
}

void Animator::OnEnable() {
    if (auto* m = engine().module<AnimationModule>()) m->add(this);
}

void Animator::OnDisable() {
    if (auto* m = engine().module<AnimationModule>()) m->remove(this);
}

void Animator::reflect(Reflector<Animator>& r) {
    r.field("defaultState", &Animator::defaultState)
        .field("speed", &Animator::speed)
        .field("unscaledTime", &Animator::unscaledTime)
        .property<std::string>("currentState", [](const Animator& a) { return a.currentState(); })
        .method("Play", static_cast<void (Animator::*)(const std::string&, float)>(&Animator::Play))
        .method("SetTrigger", &Animator::SetTrigger)
        .method("SetBool", &Animator::SetBool);
}

}  // namespace engine
