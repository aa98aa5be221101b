/*
 * Owns the physics simulation and advances it one fixed step at a time. Everything built on Bullet
 * sits in Impl, which LazyImpl makes at the first access through its arrow, so an engine that uses
 * no physics never pays for it. The frame calls test made() first, as running them must not create
 * the world. beginFrame belongs before the frame's fixed steps, because it plans how moves are
 * spread over them.
 */
#include "engine/physics/physics_world.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>

#include "engine/log/log.h"
#include "engine/physics/internal/body_structure.h"
#include "engine/physics/internal/carried_riders.h"
#include "engine/physics/internal/contact_tracker.h"
#include "engine/physics/internal/physics_bookkeeping.h"
#include "engine/physics/internal/physics_queries.h"
#include "engine/physics/internal/physics_records.h"
#include "engine/physics/internal/transform_sync.h"
#include "engine/runtime/engine.h"
#include "engine/time/clock.h"

namespace engine {

using namespace physics_detail;

struct PhysicsWorld::Impl {
    explicit Impl(const Clock& c) : clock(c) {}

    const Clock& clock;
    // Member order matters: each helper takes references to members above it, and destruction in
    // reverse order removes the records after all their users.
    PhysicsRecords records;
    BodyStructure structure{records};
    TransformSync sync{records, structure};
    CarriedRiders riders{records, sync};
    ContactTracker contacts{records};
    PhysicsQueries queries{records, structure, sync};
    PhysicsBookkeeping bookkeeping{records, structure, sync, contacts};

    void step(float dt) {
        structure.flush();
        // The clock has counted this step already.
        sync.push(true, clock.fixedStepsDue());
        riders.carry(dt);
        sync.applyPendingAndDrag(dt);
        // Zero substeps makes Bullet advance by exactly dt in one go, without its own time
        // accumulator; the engine's clock alone decides how many steps run.
        records.world.stepSimulation(dt, 0, dt);
        ++records.steps;
        sync.pull();
        contacts.collect();
        riders.findRiders(dt);
        // Comes last, once poses are written back and riders are found.
        contacts.deliver();
    }
};

namespace {

// Bullet's own aligned allocator zeroes every block it hands out, writing all of its collision
// pools (megabytes) once more when a world is made. calloc gives the same zeroed memory without
// writing fresh pages. The block layout is Bullet's (the real pointer just below the aligned
// one), so a block from either allocator may be freed by the other.
void* physicsZeroedAlignedAlloc(std::size_t size, int alignment) {
    const std::size_t align = alignment > 0 ? static_cast<std::size_t>(alignment) : sizeof(void*);
    // Room for the block, the stored pointer and the worst alignment shift. For 100 bytes aligned
    // to 16 with 8-byte pointers that is 123: a block at 0x1000 gives a start of 0x1008, rounded
    // up to 0x1010, with the real pointer kept at 0x1008.
    void* real = std::calloc(1, size + sizeof(void*) + align - 1);
    if (!real) return nullptr;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(real) + sizeof(void*);
    // Rounding by mask works for powers of two only.
    void** aligned = reinterpret_cast<void**>((start + align - 1) & ~(static_cast<std::uintptr_t>(align) - 1));
    aligned[-1] = real;
    return aligned;
}

void physicsAlignedFree(void* block) {
    if (block) std::free(static_cast<void**>(block)[-1]);
}

void usePhysicsAllocator() {
    // A function's static is initialised once, so later worlds do not install the allocator again.
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(&physicsZeroedAlignedAlloc, &physicsAlignedFree);
        return true;
    }();
    (void)installed;
}

}  // namespace

PhysicsWorld::LazyImpl::LazyImpl(const Clock& clock) : clock_(clock) {}
PhysicsWorld::LazyImpl::~LazyImpl() = default;

PhysicsWorld::Impl* PhysicsWorld::LazyImpl::operator->() const {
    if (!made_) {
        // Has to precede Impl, whose members allocate through Bullet.
        usePhysicsAllocator();
        made_ = std::make_unique<Impl>(clock_);
    }
    return made_.get();
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(engine.clock()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::of(Engine& engine) { return engine.module<PhysicsWorld>(); }

void PhysicsWorld::beginFrame() {
    if (impl_.made()) impl_->sync.planGlides(impl_->clock.fixedStepsDue());
}

void PhysicsWorld::fixedStep(float step) {
    if (!impl_.made()) {
        // Counted so that stepCount runs on without a gap: 100 steps before the world exists and 5
        // after give 105.
        ++stepsBeforeWorld_;
        return;
    }
    impl_->step(step);
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->records.world.getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    if (!finite(g)) {
        Log::warning("physics: gravity must be finite numbers; it stays as it was");
        return;
    }
    impl_->records.world.setGravity(toBt(g));
    while (!impl_->records.riderGroups.empty()) impl_->records.releaseGroup(impl_->records.riderGroups.back().get());
    for (auto& b : impl_->records.bodies) {
        impl_->structure.applyGravity(*b);
        // A sleeping body would otherwise go on resting as the old gravity left it.
        if (b->inWorld && !b->kinematic) b->body->activate(true);
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    return impl_->queries.raycast(ray, hit, maxDistance);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance) {
    return impl_->queries.raycastAll(ray, maxDistance);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius) {
    return impl_->queries.overlapSphere(center, radius);
}

// These three counts go through the arrow and so make the world if there is none yet; the two step
// counters below do not.
std::size_t PhysicsWorld::bodyCount() const { return impl_->records.bodies.size(); }
std::size_t PhysicsWorld::colliderCount() const { return impl_->records.colliders.size(); }
std::size_t PhysicsWorld::touchingPairCount() const { return impl_->contacts.pairCount(); }
long long PhysicsWorld::stepCount() const { return stepsBeforeWorld_ + (impl_.made() ? impl_->records.steps : 0); }
long long PhysicsWorld::awakeBodySteps() const { return impl_.made() ? impl_->records.awakeBodySteps : 0; }

PhysicsBookkeeping& PhysicsWorld::bookkeeping() { return impl_->bookkeeping; }

}  // namespace engine
