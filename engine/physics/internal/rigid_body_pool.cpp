/*
 * Builds Bullet bodies inside cells cut from chunks of 64; a dropped handle destroys its body and
 * hands the cell back for the next make, while the chunks stay until the pool itself goes.
 */
#include "engine/physics/internal/rigid_body_pool.h"

#include <new>

namespace engine {

void RigidBodyPool::Release::operator()(btRigidBody* body) const {
    if (pool_) pool_->release(body);
}

RigidBodyPool::Handle RigidBodyPool::make(const btRigidBody::btRigidBodyConstructionInfo& info) {
    if (free_.empty()) grow();
    Cell* cell = free_.back();
    free_.pop_back();
    // Placement: Bullet's own aligned operator new is not involved.
    auto* body = ::new (static_cast<void*>(cell->bytes)) btRigidBody(info);
    return Handle(body, Release(this));
}

void RigidBodyPool::release(btRigidBody* body) {
    if (!body) return;
    body->~btRigidBody();
    // The body was built on the first byte of its cell, so its address is also the cell's.
    free_.push_back(reinterpret_cast<Cell*>(body));
}

void RigidBodyPool::grow() {
    chunks_.push_back(std::make_unique<Cell[]>(kChunkBodies));
    Cell* chunk = chunks_.back().get();
    free_.reserve(free_.size() + kChunkBodies);
    for (std::size_t i = kChunkBodies; i-- > 0;) free_.push_back(chunk + i);
}

}  // namespace engine
