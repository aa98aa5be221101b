/*
 * Turns the object to a yaw computed from the clock rather than adding a little each frame. Start
 * records the clock, curve time and yaw to count from; turnTo then takes the curve's area since
 * that moment, scales it to degrees and sets the result. Frames and physics steps share this one
 * path.
 */
#include "game/play/obstacles/rotator.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"

float Rotator::Evaluate(const std::vector<glm::vec2>& keys, float t) {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().x) return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const glm::vec2 a = keys[i - 1], b = keys[i];
        if (t <= b.x) {
            const float span = b.x - a.x;
            // The span test keeps two keys at the same time from dividing by zero.
            return span > 0.0f ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
        }
    }
    return keys.back().y;
}

// Adds up one trapezoid per stretch between keys, then the flat rest after the last key. With keys
// (0, 0) and (1, 2) and t = 2, that is 1 for the slope plus 2 for the flat part, so 3.
double Rotator::Integral(const std::vector<glm::vec2>& keys, double t) {
    if (keys.empty() || !(t > 0.0)) return 0.0;
    // Exact for a curve that is linear between the points where it bends.
    const auto trapezoid = [&keys](double from, double to) {
        if (!(to > from)) return 0.0;
        return (to - from) * 0.5 *
               (static_cast<double>(Evaluate(keys, static_cast<float>(from))) +
                static_cast<double>(Evaluate(keys, static_cast<float>(to))));
    };
    double area = 0.0, at = 0.0;
    for (const glm::vec2& k : keys) {
        // Keys before 0 or past t are pulled into the range, where they give stretches of no width
        // and add nothing.
        const double bend = std::clamp(static_cast<double>(k.x), at, t);
        area += trapezoid(at, bend);
        at = bend;
    }
    return area + trapezoid(at, t);
}

void Rotator::Start() {
    started_ = true;
    startClock_ = engine().clock().time();
    startTime_ = time;
    startYaw_ = transform().eulerAngles().y;
}

void Rotator::Update() { turnTo(engine().clock().time()); }

void Rotator::FixedUpdate() {
    // Before Start has run, the starting clock and yaw are not yet recorded, and a step would turn
    // the object from the wrong place.
    if (started_) turnTo(engine().clock().fixedTime());
}

// The yaw is a function of time, so frames and steps that interleave never turn it twice.
void Rotator::turnTo(double clockTime) {
    time = startTime_ + static_cast<float>(std::max(0.0, clockTime - startClock_));
    // Subtracting the area up to startTime_ makes the turn start at zero even when time was set
    // beforehand. A flat curve of 1 at speed 1 gives 60 degrees per second.
    const double turned = (Integral(curve, time) - Integral(curve, startTime_)) *
                          static_cast<double>(speed) * static_cast<double>(kReferenceFrameRate);
    // Wrapped while still a double, so a long spin keeps its precision when it becomes a float.
    const float yaw = static_cast<float>(std::fmod(static_cast<double>(startYaw_) + turned, 360.0));
    transform().setEulerAngles({0.0f, yaw, 0.0f});
}

void Rotator::reflect(engine::Reflector<Rotator>& r) {
    r.field("curve", &Rotator::curve).field("speed", &Rotator::speed).field("time", &Rotator::time);
}
