/*
 * Builds and evaluates clip data. FromJson walks a JSON tree through small checked readers that
 * throw with the path of the bad value, while curve, fieldCurve and event build the same data from
 * code. Both routes leave keys and events sorted by time, which Evaluate relies on for its binary
 * search. Evaluate turns a time into a value by finding the two keys around it and blending them
 * with the ease of the earlier one.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// Maps u, the fraction of the way between two keys, to a blend weight. At u = 0.5 EaseIn gives
// 0.25, EaseOut 0.75 and EaseInOut 0.5. Step stays at 0, so Evaluate holds the earlier key's value
// until the next key's time is reached.
float eased(KeyEase ease, float u) {
    switch (ease) {
        case KeyEase::Linear: return u;
        case KeyEase::EaseIn: return u * u;
        case KeyEase::EaseOut: return 1.0f - (1.0f - u) * (1.0f - u);
        case KeyEase::EaseInOut: return u * u * (3.0f - 2.0f * u);
        case KeyEase::Step: return 0.0f;
    }
    return u;
}

// The sort is stable because two keys may share a time to make a jump: the order they were given
// in decides which value comes before it and which after.
void sortKeys(std::vector<Keyframe>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::invalid_argument(where + ": " + what);
}

// Returns a reference into j, so j must outlive it. A non-object is rejected here, so callers can
// use contains() or value() on the same j afterwards.
const Json& member(const Json& j, const char* name, const std::string& where) {
    if (!j.is_object() || !j.contains(name)) fail(where, std::string("missing \"") + name + "\"");
    return j.at(name);
}

float number(const Json& j, const std::string& where) {
    if (!j.is_number()) fail(where, "expected a number");
    return j.get<float>();
}

AnimatedProperty propertyNamed(const std::string& name, const std::string& where) {
    static const std::pair<const char*, AnimatedProperty> names[] = {
        {"position", AnimatedProperty::LocalPosition}, {"euler", AnimatedProperty::LocalEuler},
        {"scale", AnimatedProperty::LocalScale},       {"colour", AnimatedProperty::Colour},
        {"color", AnimatedProperty::Colour},           {"fill", AnimatedProperty::FillAmount},
        {"active", AnimatedProperty::Active},          {"field", AnimatedProperty::Field},
    };
    for (const auto& [n, p] : names)
        if (name == n) return p;
    fail(where, "unknown property '" + name + "' (position, euler, scale, colour, fill, active, field)");
}

WrapMode wrapNamed(const std::string& name, const std::string& where) {
    if (name == "once") return WrapMode::Once;
    if (name == "loop") return WrapMode::Loop;
    if (name == "pingpong") return WrapMode::PingPong;
    if (name == "clamp") return WrapMode::ClampForever;
    fail(where, "unknown wrap '" + name + "' (once, loop, pingpong, clamp)");
}

KeyEase easeNamed(const std::string& name, const std::string& where) {
    if (name == "linear") return KeyEase::Linear;
    if (name == "in") return KeyEase::EaseIn;
    if (name == "out") return KeyEase::EaseOut;
    if (name == "inout") return KeyEase::EaseInOut;
    if (name == "step") return KeyEase::Step;
    fail(where, "unknown ease '" + name + "' (linear, in, out, inout, step)");
}

// Spreads a single number over all four components, so a scale key of 2 becomes (2, 2, 2) and a
// fill key of 0.5 is found in x. A bool becomes 1 or 0, which ClipSampler compares with 0.5 for
// active and bool fields.
glm::vec4 keyValue(const Json& v, const std::string& where) {
    if (v.is_boolean()) return glm::vec4(v.get<bool>() ? 1.0f : 0.0f);
    if (v.is_number()) return glm::vec4(v.get<float>());
    if (!v.is_array() || v.empty() || v.size() > 4) fail(where, "expected a number, a bool or 1 to 4 numbers");
    glm::vec4 out(0.0f);
    if (v.size() == 4) out.w = 1.0f;
    for (std::size_t i = 0; i < v.size(); ++i) out[static_cast<int>(i)] = number(v[i], where + "[" + std::to_string(i) + "]");
    return out;
}

}  // namespace

// A curve without keys gives zero. For a key at 1 s with value 10 and EaseIn, and one at 3 s with
// value 20, t = 2 gives u = 0.5, eased to 0.25, and so 12.5.
glm::vec4 AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Keys are few; the next key is found by a binary search all the same.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float time, const Keyframe& k) { return time < k.time; });
    // The early returns leave t strictly between the first and last key times, so next is neither
    // begin() nor end() and both neighbours exist. Where keys share a time, upper_bound passes
    // them all: with values 5 and 8 at 1 s and a later key, times just before 1 blend towards 5
    // and t = 1 gives 8.
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float u = eased(a.ease, (t - a.time) / span);
    return a.value + (b.value - a.value) * u;
}

AnimationClip& AnimationClip::curve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys) {
    AnimationCurve c;
    c.path = std::move(path);
    c.property = property;
    c.keys = std::move(keys);
    sortKeys(c.keys);
    curves.push_back(std::move(c));
    return *this;
}

AnimationClip& AnimationClip::fieldCurve(std::string path, std::string component, std::string field,
                                         std::vector<Keyframe> keys) {
    curve(std::move(path), AnimatedProperty::Field, std::move(keys));
    curves.back().component = std::move(component);
    curves.back().field = std::move(field);
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::string function, Json argument) {
    AnimationEvent e{time, std::move(function), std::move(argument)};
    // upper_bound places the event after others with the same time, so they keep the order in
    // which they were added.
    const auto at = std::upper_bound(events.begin(), events.end(), time,
                                     [](float t, const AnimationEvent& ev) { return t < ev.time; });
    events.insert(at, std::move(e));
    return *this;
}

// Reads the name first because later messages contain it, as in clip 'run'.curves[0].keys[2].t.
// Optional entries that are absent keep the struct defaults: wrap Once, path "" for the object
// itself, ease Linear. A bad value throws out of the whole load, so no half-read clip is returned.
AnimationClip AnimationClip::FromJson(const Json& j) {
    AnimationClip clip;
    if (!j.is_object()) fail("clip", "expected an object");
    const Json& name = member(j, "name", "clip");
    if (!name.is_string() || name.get<std::string>().empty()) fail("clip.name", "expected a non-empty text");
    clip.name = name.get<std::string>();
    const std::string at = "clip '" + clip.name + "'";
    clip.length = number(member(j, "length", at), at + ".length");
    if (clip.length < 0.0f) fail(at + ".length", "must not be negative");
    if (j.contains("wrap")) {
        if (!j["wrap"].is_string()) fail(at + ".wrap", "expected a text");
        clip.wrapMode = wrapNamed(j["wrap"].get<std::string>(), at + ".wrap");
    }
    if (j.contains("curves")) {
        const Json& curves = j["curves"];
        if (!curves.is_array()) fail(at + ".curves", "expected an array");
        for (std::size_t i = 0; i < curves.size(); ++i) {
            const std::string where = at + ".curves[" + std::to_string(i) + "]";
            const Json& c = curves[i];
            const Json& prop = member(c, "property", where);
            if (!prop.is_string()) fail(where + ".property", "expected a text");
            AnimationCurve curve;
            curve.property = propertyNamed(prop.get<std::string>(), where + ".property");
            if (c.contains("path")) {
                if (!c["path"].is_string()) fail(where + ".path", "expected a text");
                curve.path = c["path"].get<std::string>();
            }
            if (curve.property == AnimatedProperty::Field) {
                const Json& comp = member(c, "component", where);
                const Json& field = member(c, "field", where);
                if (!comp.is_string() || !field.is_string()) fail(where, "component and field must be texts");
                curve.component = comp.get<std::string>();
                curve.field = field.get<std::string>();
            }
            const Json& keys = member(c, "keys", where);
            if (!keys.is_array() || keys.empty()) fail(where + ".keys", "expected a non-empty array");
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const std::string kw = where + ".keys[" + std::to_string(k) + "]";
                Keyframe key;
                key.time = number(member(keys[k], "t", kw), kw + ".t");
                key.value = keyValue(member(keys[k], "v", kw), kw + ".v");
                if (keys[k].contains("ease")) {
                    if (!keys[k]["ease"].is_string()) fail(kw + ".ease", "expected a text");
                    key.ease = easeNamed(keys[k]["ease"].get<std::string>(), kw + ".ease");
                }
                curve.keys.push_back(key);
            }
            sortKeys(curve.keys);
            clip.curves.push_back(std::move(curve));
        }
    }
    if (j.contains("events")) {
        const Json& events = j["events"];
        if (!events.is_array()) fail(at + ".events", "expected an array");
        for (std::size_t i = 0; i < events.size(); ++i) {
            const std::string where = at + ".events[" + std::to_string(i) + "]";
            // The time is not compared with the length. ClipSampler keeps its playhead within 0 to
            // length, so an event outside that range is not reached.
            const float t = number(member(events[i], "t", where), where + ".t");
            const Json& fn = member(events[i], "function", where);
            if (!fn.is_string() || fn.get<std::string>().empty()) fail(where + ".function", "expected a method name");
            // Goes through the builder so that events land in time order. Without "arg" the
            // argument stays null, which ClipSampler::fire treats as no argument.
            clip.event(t, fn.get<std::string>(), events[i].value("arg", Json()));
        }
    }
    return clip;
}

}  // namespace engine
