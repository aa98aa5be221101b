/*
 * Forwards the static physics calls to the current engine's world, looked up afresh on each call.
 * Without one, queries return false or an empty list, setGravity does nothing and the getters
 * return defaults.
 */
#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {

PhysicsWorld* world() {
    Engine* e = Engine::current();
    return e ? PhysicsWorld::of(*e) : nullptr;
}

}  // namespace

glm::vec3 Physics::gravity() {
    PhysicsWorld* w = world();
    return w ? w->gravity() : glm::vec3(0.0f, PhysicsWorld::kDefaultGravityY, 0.0f);
}

void Physics::setGravity(const glm::vec3& g) {
    if (PhysicsWorld* w = world()) w->setGravity(g);
}

float Physics::fixedDeltaTime() {
    Engine* e = Engine::current();
    // Needs just an engine, not a world; the fallback of 0.02 seconds makes 50 steps a second.
    return e ? e->clock().fixedDeltaTime() : 0.02f;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    PhysicsWorld* w = world();
    // Without a world the caller's hit is left untouched, so read it only after a true result.
    return w && w->Raycast(ray, hit, maxDistance);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance) {
    return Raycast(Ray{origin, direction}, hit, maxDistance);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    // The shared overload needs somewhere to write its hit.
    RaycastHit ignored;
    return Raycast(Ray{origin, direction}, ignored, maxDistance);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance) {
    PhysicsWorld* w = world();
    return w ? w->RaycastAll(ray, maxDistance) : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius) {
    PhysicsWorld* w = world();
    return w ? w->OverlapSphere(center, radius) : std::vector<Collider*>{};
}

}  // namespace engine
