/*
 * Keeps one playback state per clip name and moves the enabled ones through time. Play enables one
 * state and stops the rest; Advance then steps its sampler, which works on the owner object, and
 * writes the new time back. Sample applies the enabled states where they stand, without moving
 * time. The component is registered with the AnimationModule, if there is one, only between
 * OnEnable and OnDisable.
 */
#include "engine/anim/animation.h"

#include <algorithm>

#include "engine/anim/animation_module.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {
const std::string kNoName;
}

// Members initialise in declaration order, so wrapMode must stay declared before clip_, which
// moves the pointer away.
AnimationState::AnimationState(SharedClip clip) : wrapMode(clip ? clip->wrapMode : WrapMode::Once), clip_(std::move(clip)) {}

const std::string& AnimationState::name() const { return clip_ ? clip_->name : kNoName; }
float AnimationState::length() const { return clip_ ? clip_->length : 0.0f; }

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0.0f ? time / len : 0.0f;
}

void AnimationState::setNormalizedTime(float t) { time = t * length(); }

void Animation::AddClip(AnimationClip c) { AddClip(std::make_shared<const AnimationClip>(std::move(c))); }

void Animation::AddClip(SharedClip c) {
    if (!c) return;
    // A clip of the same name takes over the state's place in the list, but time, speed and the
    // enabled flag start afresh.
    if (AnimationState* existing = find(c->name)) {
        *existing = AnimationState(std::move(c));
        return;
    }
    // The first clip added becomes the default when none was chosen.
    if (clip.empty()) clip = c->name;
    states_.emplace_back(std::move(c));
}

AnimationState* Animation::find(const std::string& name) {
    for (auto& s : states_)
        if (s.name() == name) return &s;
    return nullptr;
}

const AnimationState* Animation::find(const std::string& name) const {
    for (const auto& s : states_)
        if (s.name() == name) return &s;
    return nullptr;
}

AnimationState* Animation::state(const std::string& name) { return find(name); }
const AnimationState* Animation::state(const std::string& name) const { return find(name); }

// An unknown name yields a shared dummy, reset on each such lookup, so whatever is written to it
// plays nothing.
AnimationState& Animation::operator[](const std::string& name) {
    if (AnimationState* s = find(name)) return *s;
    warnUnknown(name);
    dummy_ = AnimationState{};
    return dummy_;
}

void Animation::warnUnknown(const std::string& name) {
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.push_back(name);
    Log::warning("animation on '" + objectName() + "' has no clip '" + name + "'");
}

bool Animation::Play() { return Play(clip); }

// An unknown name returns false and leaves the current playback running.
bool Animation::Play(const std::string& name) {
    AnimationState* s = find(name);
    if (!s) {
        warnUnknown(name);
        return false;
    }
    for (auto& other : states_) {
        if (&other == s || !other.enabled) continue;
        other.enabled = false;
        other.time = 0.0f;
    }
    // A state already playing carries on from where it is. At speed -1 a 2-second clip standing at
    // 0 starts from 2; at speed 1 a Once clip standing at 2 starts from 0.
    if (!s->enabled) {
        const float len = s->length();
        // Played backwards from a standstill at the start: begin at the end, and the other way round.
        if (s->speed < 0.0f && s->time <= 0.0f) s->time = len;
        if (s->speed > 0.0f && s->time >= len && s->wrapMode == WrapMode::Once) s->time = 0.0f;
        s->enabled = true;
        s->sampler_.Reset();
    }
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) {
        s.enabled = false;
        s.time = 0.0f;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = find(name)) {
        s->enabled = false;
        s->time = 0.0f;
    }
}

// Moves the time only; a playing state goes on playing from there.
void Animation::Rewind(const std::string& name) {
    if (AnimationState* s = find(name)) s->time = s->speed < 0.0f ? s->length() : 0.0f;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = find(name);
    return s && s->enabled;
}

void Animation::Sample() {
    for (auto& s : states_)
        if (s.enabled && s.clip_) s.sampler_.Apply(*s.clip_, *gameObject(), s.time);
}

void Animation::Advance(float dt) {
    GameObject* owner = gameObject();
    // Goes by index and reads the size afresh, because an event may add states during the loop;
    // those are advanced in the same pass.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (!states_[i].enabled || !states_[i].clip_) continue;
        // Events may add clips or play others: hold the clip, and look the state up again after.
        const SharedClip clipHeld = states_[i].clip_;
        AnimationState& s = states_[i];
        const float delta = dt * s.speed;
        float t = s.time;
        const bool keep = s.sampler_.Step(*clipHeld, s.wrapMode, *owner, t, delta);
        // An event may have put another clip in this place, and t belongs to the old one.
        if (i >= states_.size() || states_[i].clip_ != clipHeld) continue;
        AnimationState& after = states_[i];
        if (!after.enabled) continue;  // stopped by one of its events
        after.time = t;
        // A finished state goes back to 0, where Play moves a backwards one to its end.
        if (!keep) {
            after.enabled = false;
            after.time = 0.0f;
        }
    }
}

void Animation::OnEnable() {
    if (auto* m = engine().module<AnimationModule>()) m->add(this);
    if (playAutomatically && !clip.empty()) Play(clip);
}

// The states keep their times and enabled flags, so a playing clip can go on when the component is
// enabled again.
void Animation::OnDisable() {
    if (auto* m = engine().module<AnimationModule>()) m->remove(this);
}

void Animation::reflect(Reflector<Animation>& r) {
    r.field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("unscaledTime", &Animation::unscaledTime)
        .property<bool>("isPlaying", [](const Animation& a) { return a.isPlaying(); })
        .method("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play))
        .method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

}  // namespace engine
