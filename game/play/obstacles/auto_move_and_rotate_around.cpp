/*
 * Moves its object along a straight line and swings it round the axis object, once `starting` is
 * set. Each Update() works out two time steps: one for the drift, which may ignore the time scale,
 * and the scaled one for the swing and its reversal timer. Flipping the sign of the rotation's z
 * turns the swing back.
 */
#include "game/play/obstacles/auto_move_and_rotate_around.h"

#include <glm/geometric.hpp>

#include "engine/object/game_object.h"
#include "engine/object/reflector.h"
#include "engine/runtime/engine.h"

void AutoMoveAndRotateAround::Start() {
    // Gives the first real-time step a starting point; from 0 it would cover all the time since
    // startup.
    lastRealTime = static_cast<float>(engine().clock().realtimeSinceStartup());
}

void AutoMoveAndRotateAround::Update() {
    if (!starting) return;
    const auto& clock = engine().clock();
    const float dt = clock.deltaTime();
    float d = dt;
    if (ignoreTimescale) {
        const float now = static_cast<float>(clock.realtimeSinceStartup());
        d = now - lastRealTime;
        lastRealTime = now;
    }
    transform().Translate(moveUnitsPerSecond.value * d, moveUnitsPerSecond.space == Space::World);
    // Used for its direction only: the swing speed is fixed at 30 degrees a second, so a 0.02 s
    // frame turns 0.6 degrees however large the vector is. The length test keeps a zero vector out
    // of normalize(), which would yield NaN.
    const glm::vec3 turnAxis = rotateDegreesPerSecond.value * d;
    if (axis && glm::length(turnAxis) > 1e-9f)
        transform().RotateAround(axis->transform().position(), glm::normalize(turnAxis),
                                 dt * kSwingDegreesPerSecond);
    timePadding += dt;
    // With the defaults and a rotation purely about z, the object swings 120 degrees in the first
    // 4 s, then 60 back and 60 forth in turns of 2 s.
    if (timePadding >= timerule) {
        rotateDegreesPerSecond.value.z = -rotateDegreesPerSecond.value.z;
        timePadding = 0.0f;
        timerule = kLaterSwingSeconds;
    }
}

void AutoMoveAndRotateAround::reflect(engine::Reflector<AutoMoveAndRotateAround>& r) {
    using Self = AutoMoveAndRotateAround;
    // Each vector-and-space pair is exposed as two properties, a vector and an int; an int other
    // than 1 is read as Self.
    r.field("axis", &Self::axis)
        .property<glm::vec3>(
            "moveUnitsPerSecond", [](const Self& s) { return s.moveUnitsPerSecond.value; },
            [](Self& s, glm::vec3 v) { s.moveUnitsPerSecond.value = v; })
        .property<int>(
            "moveUnitsPerSecondSpace", [](const Self& s) { return static_cast<int>(s.moveUnitsPerSecond.space); },
            [](Self& s, int v) { s.moveUnitsPerSecond.space = v == 1 ? Space::World : Space::Self; })
        .property<glm::vec3>(
            "rotateDegreesPerSecond", [](const Self& s) { return s.rotateDegreesPerSecond.value; },
            [](Self& s, glm::vec3 v) { s.rotateDegreesPerSecond.value = v; })
        .property<int>(
            "rotateDegreesPerSecondSpace",
            [](const Self& s) { return static_cast<int>(s.rotateDegreesPerSecond.space); },
            [](Self& s, int v) { s.rotateDegreesPerSecond.space = v == 1 ? Space::World : Space::Self; })
        .field("ignoreTimescale", &Self::ignoreTimescale)
        .field("starting", &Self::starting)
        .field("timerule", &Self::timerule)
        .field("timePadding", &Self::timePadding)
        .field("lastRealTime", &Self::lastRealTime);
}
