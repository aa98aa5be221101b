#pragma once
// Bodies at rest on a kinematic body (a slider, a lift, a turntable) and on each other: left to
// Bullet they stay awake for as long as their carrier moves, and cost a full simulation every
// step. Once they have moved with it for the sleep delay they are carried along asleep, until
// anything else comes near them or game code touches them.
#include <utility>
#include <vector>

#include "engine/physics/internal/physics_records.h"

namespace engine {

class TransformSync;

class CarriedRiders {
public:
    CarriedRiders(PhysicsRecords& records, TransformSync& sync) : records_(records), sync_(sync) {}

    // Before a step, once the carriers are where the step has them: the riders go along.
    void carry(float step);
    // After a step: groups that moved with their carrier for long enough are carried from now on.
    void findRiders(float step);

private:
    struct Member {
        int island;
        BodySlot* body;
    };

    bool carryGroup(RiderGroup& g, float step);
    void listCandidates();
    void judgeIsland(std::size_t from, std::size_t to, BodySlot* carrier, float step);
    static bool atRestOn(const BodySlot& b, const btRigidBody& carrier);
    static bool touchesOnlyCarrierAndIsland(const BodySlot& b, const btRigidBody& carrier, int island);

    PhysicsRecords& records_;
    TransformSync& sync_;
    // Scratch, kept for its capacity: islands touching a kinematic body, and their bodies.
    std::vector<std::pair<int, BodySlot*>> candidates_;
    std::vector<Member> members_;
};

}  // namespace engine
