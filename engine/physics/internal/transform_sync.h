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
    // targets and moves gliding objects their share (stepsLeft: the frame's steps after this
    // one); between steps (queries) it only mirrors the transforms.
    void push(bool beforeStep, int stepsLeft = 0);
    // Before a frame's steps: statics and kinematic bodies moved since the last step go there
    // over the `steps` steps of this frame instead of in the first one.
    void planGlides(int steps);
    void applyPendingAndDrag(float step);
    void pull();
    // Triggers that follow the body go where it is.
    void moveTriggers(BodySlot& b);

private:
    void pushBody(BodySlot& b, GameObject& go, bool beforeStep, int stepsLeft);
    void settleBody(BodySlot& b, int stepsLeft);
    bool planBodyGlide(BodySlot& b);
    void placeAtTarget(BodySlot& b);
    void applyPending(BodySlot& b, float step);
    bool attachedCollidersMoved(BodySlot& b, const GameObject& go);
    bool shapeScaleChanged(const BodySlot& b) const;
    void pushStatic(ColliderSlot& s, bool beforeStep, int stepsLeft);
    void settleStatic(ColliderSlot& s, int stepsLeft);
    bool planStaticGlide(ColliderSlot& s);
    void placeStaticAt(ColliderSlot& s, const btTransform& pose);

    PhysicsRecords& records_;
    BodyStructure& structure_;
};

}  // namespace engine
