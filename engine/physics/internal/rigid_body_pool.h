#pragma once
// Storage for Bullet's rigid bodies. Bullet reads every body several times a step; bodies side by
// side in memory keep those passes in cache, where one allocation per body scatters them among
// the objects and components created in between.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class RigidBodyPool {
public:
    class Release {
    public:
        Release() = default;
        explicit Release(RigidBodyPool* pool) : pool_(pool) {}
        void operator()(btRigidBody* body) const;

    private:
        RigidBodyPool* pool_ = nullptr;
    };
    using Handle = std::unique_ptr<btRigidBody, Release>;

    RigidBodyPool() = default;
    RigidBodyPool(const RigidBodyPool&) = delete;
    RigidBodyPool& operator=(const RigidBodyPool&) = delete;

    Handle make(const btRigidBody::btRigidBodyConstructionInfo& info);
    std::size_t capacity() const { return chunks_.size() * kChunkBodies; }

private:
    static constexpr std::size_t kChunkBodies = 64;
    struct alignas(alignof(btRigidBody) > 16 ? alignof(btRigidBody) : 16) Cell {
        std::byte bytes[sizeof(btRigidBody)];
    };

    void release(btRigidBody* body);
    void grow();

    std::vector<std::unique_ptr<Cell[]>> chunks_;
    // Handed out from the back: a fresh chunk goes out in address order.
    std::vector<Cell*> free_;
};

}  // namespace engine
