/*
 * Moves a clip's time forward or back, writes the curve values to the animated object and its
 * children, and calls the methods named by the events passed on the way. Step works out the new
 * time for the wrap mode, gathers due events into due_, applies the pose, then fires. Resolved
 * child objects and the ping-pong direction are kept between calls, so a sampler serves one root
 * object. Due events are pointers into the clip, which the caller must keep alive during Step.
 */
#include "engine/anim/clip_sampler.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animatable.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"

namespace engine {
namespace {

// Enough wraps for any sane frame; a clip far shorter than a frame just skips ahead.
constexpr int kMaxWrapsPerStep = 64;

template <class Interface>
Interface* firstWith(GameObject& object) {
    for (const auto& c : object.components())
        if (auto* i = dynamic_cast<Interface*>(c.get()); i && !c->pendingDestroy()) return i;
    return nullptr;
}

// Picks the JSON type by the field's kind: 2.5 becomes 3 for an int field, and 0.5 becomes true
// for a bool. A setter that throws is logged, so the remaining curves still apply.
void setReflectedNumber(GameObject& target, const AnimationCurve& curve, float v) {
    Component* c = target.GetComponentByTypeName(curve.component);
    if (!c) return;
    const FieldInfo* f = c->typeInfo().field(curve.field);
    if (!f || !f->set) return;
    try {
        if (f->kind == "int") {
            f->set(c, Json(static_cast<long long>(std::lround(v))));
        } else if (f->kind == "bool") {
            f->set(c, Json(v >= 0.5f));
        } else {
            f->set(c, Json(v));
        }
    } catch (const std::exception& e) {
        Log::warning("animation: cannot set " + curve.component + "." + curve.field + ": " + e.what());
    }
}

}  // namespace

// Remembers the object found for each curve of the current clip. Once that object is destroyed the
// Ref is empty and the search runs again; a path not found is searched for on every call, which
// picks up a child created later.
GameObject* ClipSampler::target(const AnimationClip& clip, std::size_t curve, GameObject& root) {
    if (clip_ != &clip || targets_.size() != clip.curves.size()) {
        targets_.assign(clip.curves.size(), Target{});
        clip_ = &clip;
    }
    Target& t = targets_[curve];
    if (t.resolved && t.object) return t.object.get();
    const std::string& path = clip.curves[curve].path;
    GameObject* found = path.empty() ? &root : root.FindChild(path);
    t.object = Ref<GameObject>(found);
    t.resolved = true;
    return found;
}

void ClipSampler::Apply(const AnimationClip& clip, GameObject& root, float t) {
    const float time = std::clamp(t, 0.0f, std::max(clip.length, 0.0f));
    for (std::size_t i = 0; i < clip.curves.size(); ++i) {
        GameObject* target = this->target(clip, i, root);
        if (!target) continue;
        const AnimationCurve& curve = clip.curves[i];
        const glm::vec4 v = curve.Evaluate(time);
        Transform& tr = target->transform();
        switch (curve.property) {
            case AnimatedProperty::LocalPosition: tr.setLocalPosition(glm::vec3(v)); break;
            case AnimatedProperty::LocalEuler: tr.setLocalEulerAngles(glm::vec3(v)); break;
            case AnimatedProperty::LocalScale: tr.setLocalScale(glm::vec3(v)); break;
            case AnimatedProperty::Colour:
                if (auto* c = firstWith<AnimatedColour>(*target)) c->setAnimatedColour(v);
                break;
            case AnimatedProperty::FillAmount:
                if (auto* f = firstWith<AnimatedFill>(*target)) f->setAnimatedFill(v.x);
                break;
            case AnimatedProperty::Active: target->SetActive(v.x >= 0.5f); break;
            case AnimatedProperty::Field: setReflectedNumber(*target, curve, v.x); break;
        }
    }
}

// Covers the stretch in the direction of travel, with from included and to left for the next step,
// which starts there. Going from 0.2 to 0.5 and then on to 0.8, an event at 0.5 fires once, in the
// second step. closedEnd takes in to, where the clip ends or turns; openStart leaves out from when
// it has already fired.
void ClipSampler::collectEvents(const AnimationClip& clip, float from, float to, bool closedEnd, bool openStart) {
    if (from == to && (!closedEnd || openStart)) return;
    const bool forward = to >= from;
    for (const AnimationEvent& e : clip.events) {
        const float t = e.time;
        if (openStart && t == from) continue;
        const bool due = forward ? (t >= from && (t < to || (closedEnd && t <= to)))
                                 : (t <= from && (t > to || (closedEnd && t >= to)));
        if (due) due_.push_back(&e);
    }
}

bool ClipSampler::Step(const AnimationClip& clip, WrapMode wrap, GameObject& root, float& time, float delta) {
    const float len = std::max(clip.length, 0.0f);
    due_.clear();
    bool playing = true;
    float t = std::clamp(time, 0.0f, len);

    if (len <= 0.0f) {
        collectEvents(clip, 0.0f, 0.0f, true);
        playing = wrap != WrapMode::Once;
        t = 0.0f;
    } else if (wrap == WrapMode::Once || wrap == WrapMode::ClampForever) {
        const float target = t + delta;
        if (delta > 0.0f && t >= len) {
            if (wrap == WrapMode::Once) playing = false;  // already at the end: nothing more fires
        } else if (delta < 0.0f && t <= 0.0f) {
            if (wrap == WrapMode::Once) playing = false;
        } else if (delta > 0.0f) {
            // Arriving at the end closes the range, as no later step would fire an event there.
            // With length 1, t = 0.9 and delta = 0.2, events from 0.9 to 1 fire, t stops at 1 and
            // Once reports its end in this same step.
            const bool atEnd = target >= len;
            collectEvents(clip, t, std::min(target, len), atEnd);
            t = std::min(target, len);
            if (atEnd && wrap == WrapMode::Once) playing = false;
        } else if (delta < 0.0f) {
            const bool atStart = target <= 0.0f;
            collectEvents(clip, t, std::max(target, 0.0f), atStart);
            t = std::max(target, 0.0f);
            if (atStart && wrap == WrapMode::Once) playing = false;
        }
    } else if (wrap == WrapMode::Loop) {
        float remaining = delta;
        // Each pass plays to the end and restarts at 0. With length 1, t = 0.75 and delta = 0.5,
        // the range 0.75 to 1 fires, 0.25 remains, and the code after the loops goes from 0 to
        // 0.25.
        for (int wraps = 0; remaining > 0.0f && t + remaining >= len && wraps < kMaxWrapsPerStep; ++wraps) {
            collectEvents(clip, t, len, true);
            remaining -= len - t;
            t = 0.0f;
        }
        for (int wraps = 0; remaining < 0.0f && t + remaining <= 0.0f && wraps < kMaxWrapsPerStep; ++wraps) {
            collectEvents(clip, t, 0.0f, true);
            remaining += t;
            t = len;
        }
        // After the wrap limit much time may be left; cutting it to one length keeps the sum below
        // from going under zero before fmod.
        remaining = std::clamp(remaining, -len, len);
        collectEvents(clip, t, t + remaining, false);
        t = std::fmod(t + remaining + len, len);
    } else {  // PingPong: bounce at both ends, the direction kept between steps.
        float remaining = std::fabs(delta);
        const float sign = delta >= 0.0f ? 1.0f : -1.0f;
        bool bounced = pingPongTurned_ && delta != 0.0f;  // the end just turned at was already fired
        if (delta != 0.0f) pingPongTurned_ = false;
        for (int wraps = 0; remaining > 0.0f && wraps < kMaxWrapsPerStep; ++wraps) {
            // A negative delta reverses whatever direction the last bounce left.
            const bool backward = pingPongBackward_ != (sign < 0.0f);
            const float room = backward ? t : len - t;
            if (remaining < room) {
                const float next = backward ? t - remaining : t + remaining;
                collectEvents(clip, t, next, false, bounced);
                t = next;
                break;
            }
            const float end = backward ? 0.0f : len;
            collectEvents(clip, t, end, true, bounced);
            bounced = true;
            remaining -= room;
            t = end;
            pingPongBackward_ = !pingPongBackward_;
            // Stepping exactly onto an end fires its events now, so the flag makes the next moving
            // step leave that end out.
            pingPongTurned_ = remaining <= 0.0f;
        }
    }

    time = t;
    // The pose is applied before the events fire, so a handler sees the object as it is at the new
    // time.
    Apply(clip, root, t);
    if (!due_.empty()) {
        // An event may play, stop or even re-enter this sampler: work from a private list.
        std::vector<const AnimationEvent*> due;
        due.swap(due_);
        const Ref<GameObject> alive(&root);
        for (const AnimationEvent* e : due) {
            if (!alive) break;
            fire(*e, root);
        }
        due.clear();
        if (due_.empty()) due_.swap(due);
    }
    return playing;
}

void ClipSampler::fire(const AnimationEvent& event, GameObject& root) {
    Json args = event.argument.is_null() ? Json::array() : Json::array({event.argument});
    bool found = false;
    // Every component of the object that has the method gets the call, like a message.
    for (std::size_t i = 0; i < root.components().size(); ++i) {
        // Index and size are read afresh on each round because a handler may add components to the
        // list being walked.
        Component* c = root.components()[i].get();
        if (c->pendingDestroy()) continue;
        const MethodInfo* m = c->typeInfo().method(event.function);
        if (!m) continue;
        found = true;
        try {
            m->invoke(c, m->argKinds.empty() ? Json::array() : args);
        } catch (const std::exception& e) {
            Log::warning("animation event " + event.function + " on '" + root.name() + "': " + e.what());
        }
    }
    // Remembered by the event's address, so a looping clip does not log on every pass.
    if (!found && std::find(warned_.begin(), warned_.end(), &event) == warned_.end()) {
        warned_.push_back(&event);
        Log::warning("animation event " + event.function + ": no component on '" + root.name() + "' has it");
    }
}

}  // namespace engine
