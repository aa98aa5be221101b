#pragma once
// Transforms both ways around a step: what game code moved goes into Bullet before it, what
// Bullet moved comes back after it; and the forces and drag queued for the step.
#include "engine/physics/internal/body_structure.h"
#include "engine/physics/internal/physics_records.h"

namespace engine {

class TransformSync {
public:
    TransformSync(PhysicsRecords& records, BodyStructure& structure) : records_(records), structure_(structure) {}

    // Pushes what game code moved into Bullet. Before a step this also places kinematic
    // targets; between steps (queries) it only mirrors the transforms.
    void push(bool beforeStep);
    void applyPendingAndDrag(float step);
    void pull();
    // Triggers that follow the body go where it is.
    void moveTriggers(BodySlot& b);

private:
    void pushBody(BodySlot& b, GameObject& go);
    void placeAtTarget(BodySlot& b);
    void applyPending(BodySlot& b, float step);
    bool attachedCollidersMoved(BodySlot& b, const GameObject& go);
    bool shapeScaleChanged(const BodySlot& b) const;
    void pushStatic(ColliderSlot& s);
    void writeBack(BodySlot& b);

    PhysicsRecords& records_;
    BodyStructure& structure_;
};

}  // namespace engine
