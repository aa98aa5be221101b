/*
 * Gives a physics test its own Engine and short ways to fill its world. PhysicsScene owns the
 * engine, the builders make an object, place it and add its components, and time moves only when
 * step() hands Engine::Frame the fixed kStep. The builders return raw pointers to objects the
 * world made, and the fixture frees none of them itself. A ContactLog put on an object copies what
 * the contact and trigger callbacks bring.
 */
#pragma once
// Small scenes for the physics tests: a fresh engine, and shapes built the way scene builders do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"

namespace physics_test {

using namespace engine;

inline constexpr float kStep = 0.02f;
inline constexpr float kCanRadius = 0.12f;
inline constexpr float kCanHeight = 0.30f;

// Writes down every contact and trigger call its object gets.
class ContactLog : public Component {
    TT_COMPONENT(ContactLog)
public:
    // Keeps the order across all four kinds of call, which the separate lists and counters below
    // lose.
    std::vector<std::string> calls;
    std::vector<Collision> enters;
    // Plain pointers: they may be followed only while the other collider still exists.
    std::vector<Collider*> triggerEnters;
    int exits = 0;
    int triggerExits = 0;

    void OnCollisionEnter(const Collision& c) override {
        calls.push_back("enter " + c.gameObject->name());
        enters.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override {
        calls.push_back("exit " + c.gameObject->name());
        ++exits;
    }
    void OnTriggerEnter(Collider* other) override {
        calls.push_back("trigger enter " + other->gameObject()->name());
        triggerEnters.push_back(other);
    }
    void OnTriggerExit(Collider* other) override {
        calls.push_back("trigger exit " + other->gameObject()->name());
        ++triggerExits;
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    Engine engine;

    World& world() { return engine.world(); }
    PhysicsWorld& physics() { return *PhysicsWorld::of(engine); }

    // One frame of exactly one physics step.
    void step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Frame(kStep);
    }

    // Without a Rigidbody the box belongs to no body. size holds full edge lengths: 0.5 deep at z
    // = 3 spans 2.75 to 3.25.
    GameObject* staticBox(const std::string& name, const glm::vec3& center, const glm::vec3& size) {
        GameObject* o = world().CreateObject(name);
        o->transform().setPosition(center);
        o->AddComponent<BoxCollider>(size);
        return o;
    }

    GameObject* ball(const std::string& name, const glm::vec3& at, float radius = 0.1f, float mass = 0.45f) {
        GameObject* o = world().CreateObject(name);
        o->transform().setPosition(at);
        o->AddComponent<Rigidbody>()->setMass(mass);
        o->AddComponent<SphereCollider>(radius);
        return o;
    }

    GameObject* can(const std::string& name, const glm::vec3& at) {
        GameObject* o = world().CreateObject(name);
        o->transform().setPosition(at);
        o->AddComponent<Rigidbody>()->setMass(0.25f);
        o->AddComponent<CylinderCollider>(kCanRadius, kCanHeight);
        return o;
    }

    // Only for objects that have a Rigidbody, since the looked-up pointer is dereferenced
    // directly.
    static Rigidbody& body(GameObject* o) { return *o->GetComponent<Rigidbody>(); }

    // Leaves linear drag alone. A test that wants angular drag must set it after this call.
    static void weightless(GameObject* o) {
        body(o).setUseGravity(false);
        body(o).setAngularDrag(0.0f);
    }

    // Warnings logged since `mark` that mention `text`.
    static int warningsMentioning(std::size_t mark, const std::string& text) {
        int n = 0;
        // A line counts once, however often text occurs in it. Take mark from Log::count() before
        // the calls under test.
        for (const LogLine& l : Log::since(mark))
            if (l.level == LogLevel::Warning && l.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace physics_test
