/*
 * Turns elapsed time into an eased value: changeValue divides t by d, progress bends that share
 * along the chosen curve, and the result scales the way from start to end. The ease-in shapes are
 * small functions of their own, and out and inOut derive further shapes by mirroring one of them.
 * The vector forms run changeValue on each component with the same t and d. The JSON decoder at
 * the end checks a transition's settings before handing them on. Nothing here keeps state between
 * calls.
 */
#include "game/ui_anim/easing.h"
#include "engine/object/reflector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Strength of the pull backwards in inBack: with this value the curve dips to about -0.1 near u =
// 0.42 before it climbs to 1.
constexpr float kBack = 1.70158f;

constexpr float kBounceSteep = 7.5625f;

// Four parabolas that meet at height 1. The first reaches 1 at u = 1 / 2.75; the later arcs bottom
// out at 0.75, 0.9375 and 0.984375, so each rebound is smaller. The offsets and heights belong
// together: changing one alone opens a jump where two arcs meet.
float outBounce(float u) {
    constexpr float n = kBounceSteep, d = 2.75f;
    if (u < 1.0f / d) return n * u * u;
    const auto arc = [](float v, float top) { return kBounceSteep * v * v + top; };
    if (u < 2.0f / d) return arc(u - 1.5f / d, 0.75f);
    if (u < 2.5f / d) return arc(u - 2.25f / d, 0.9375f);
    return arc(u - 2.625f / d, 0.984375f);
}

float inOut(float u, float (*in)(float)) { return u < 0.5f ? in(2.0f * u) / 2.0f : 1.0f - in(2.0f - 2.0f * u) / 2.0f; }

float inQuad(float u) { return u * u; }
float inCubic(float u) { return u * u * u; }
float inQuart(float u) { return u * u * u * u; }
float inQuint(float u) { return u * u * u * u * u; }
float inSine(float u) { return 1.0f - std::cos(u * kPi / 2.0f); }
// The power alone would give 2^-10, about 0.001, at u = 0, so the start is pinned to an exact 0.
float inExpo(float u) { return u <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * u - 10.0f); }
// Past u = 1 the root's argument would turn negative and yield NaN; the max holds the curve at 1
// instead.
float inCirc(float u) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - u * u)); }
float inBack(float u) { return (kBack + 1.0f) * u * u * u - kBack * u * u; }
float inBounce(float u) { return 1.0f - outBounce(1.0f - u); }
float inElastic(float u) {
    // Pins both ends, because the damped sine is slightly off 0 at the start.
    if (u <= 0.0f || u >= 1.0f) return u <= 0.0f ? 0.0f : 1.0f;
    return -std::pow(2.0f, 10.0f * u - 10.0f) * std::sin((u * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
}
// Runs the ease-in backwards from the end: with inCubic, u = 0.5 gives 1 - 0.125 = 0.875.
float out(float u, float (*in)(float)) { return 1.0f - in(1.0f - u); }

}  // namespace

float Easing::progress(EaseType ease, float u) {
    switch (ease) {
        case EaseType::Linear: return u;
        case EaseType::InBack: return inBack(u);
        case EaseType::InBounce: return inBounce(u);
        case EaseType::InCirc: return inCirc(u);
        case EaseType::InCubic: return inCubic(u);
        case EaseType::InElastic: return inElastic(u);
        case EaseType::InExpo: return inExpo(u);
        case EaseType::InOutBack: return inOut(u, inBack);
        case EaseType::InOutBounce: return inOut(u, inBounce);
        case EaseType::InOutCirc: return inOut(u, inCirc);
        case EaseType::InOutCubic: return inOut(u, inCubic);
        case EaseType::InOutExpo: return inOut(u, inExpo);
        // A flash blinks to the end and back: up in the first half, down in the second.
        case EaseType::InOutFlash: return u < 0.5f ? 2.0f * u : 2.0f - 2.0f * u;
        case EaseType::InOutQuad: return inOut(u, inQuad);
        case EaseType::InOutQuart: return inOut(u, inQuart);
        case EaseType::InOutQuint: return inOut(u, inQuint);
        case EaseType::InOutSine: return inOut(u, inSine);
        case EaseType::InQuad:
        case EaseType::EaseInQuad: return inQuad(u);
        case EaseType::InQuart: return inQuart(u);
        case EaseType::InSine: return inSine(u);
        case EaseType::OutBack: return out(u, inBack);
        case EaseType::OutBounce: return outBounce(u);
        case EaseType::OutCirc: return out(u, inCirc);
        case EaseType::OutCubic: return out(u, inCubic);
        case EaseType::OutElastic: return out(u, inElastic);
        case EaseType::OutExpo: return u >= 1.0f ? 1.0f : out(u, inExpo);
        case EaseType::OutQuad:
        case EaseType::EaseOutQuad: return -u * (u - 2.0f);
        case EaseType::OutQuart: return out(u, inQuart);
        case EaseType::OutQuint: return out(u, inQuint);
        case EaseType::OutSine: return std::sin(u * kPi / 2.0f);
    }
    // Reached when ease holds a number outside the enum; the move is then linear.
    return u;
}

// The share is not clamped, so a t beyond d is passed on to the curve as it is. From 10 to 20 with
// InQuad, t = 1 and d = 2 give u = 0.5, progress 0.25 and the value 12.5.
float Easing::changeValue(EaseType ease, float start, float end, float t, float d) {
    // A zero duration is already at its end.
    const float u = d > 0.0f ? t / d : 1.0f;
    return start + (end - start) * progress(ease, u);
}

glm::vec2 Easing::changeVector2(EaseType ease, glm::vec2 start, glm::vec2 end, float t, float d) {
    return {changeValue(ease, start.x, end.x, t, d), changeValue(ease, start.y, end.y, t, d)};
}

glm::vec3 Easing::changeVector3(EaseType ease, glm::vec3 start, glm::vec3 end, float t, float d) {
    return {changeValue(ease, start.x, end.x, t, d), changeValue(ease, start.y, end.y, t, d),
            changeValue(ease, start.z, end.z, t, d)};
}

glm::vec4 Easing::changeVector4(EaseType ease, glm::vec4 start, glm::vec4 end, float t, float d) {
    return {changeValue(ease, start.x, end.x, t, d), changeValue(ease, start.y, end.y, t, d),
            changeValue(ease, start.z, end.z, t, d), changeValue(ease, start.w, end.w, t, d)};
}

namespace engine {
// A key that is absent keeps the default from TransitionParams: duration 1, delay 0, Linear.
TransitionParams JsonCodec<TransitionParams>::decode(const Json& j) {
    if (!j.is_object()) throw ReflectionError("expected an object with duration, delay and easing");
    TransitionParams p;
    if (j.contains("duration")) p.duration = JsonCodec<float>::decode(j["duration"]);
    if (j.contains("delay")) p.delay = JsonCodec<float>::decode(j["delay"]);
    if (j.contains("easing")) {
        const int e = JsonCodec<int>::decode(j["easing"]);
        // The range is checked before the cast, so a number with no matching EaseType is rejected
        // here and does not fall through progress as a linear move.
        if (e < 0 || e >= kEaseTypeCount) throw ReflectionError("easing must be 0 to 31");
        p.easing = static_cast<EaseType>(e);
    }
    if (p.duration < 0.0f || p.delay < 0.0f) throw ReflectionError("duration and delay must not be negative");
    return p;
}
}  // namespace engine
