#pragma once
// The fixed geometry every level shares, in metres. World frame: left-handed, y up, z forward
// into the screen, x to the right. Level files place their items in level-local coordinates:
// the origin is on the floor below the middle of the stand area (kLevelOrigin in the world),
// with the same axes as the world. The builder puts the level root at kLevelOrigin and every
// item at kLevelOrigin + its position.

namespace game::content::layout {

struct Point {
    float x;
    float y;
    float z;
};

// --- Camera (world) ---------------------------------------------------------------------------
// Eye height of a standing player, a step behind the throwing line.
inline constexpr Point kCameraPosition{0.0f, 1.6f, -1.5f};
// Aimed a little below the eye at the middle of the stand area, so table tops read as surfaces
// and tall stacks still fit under the head-up bar.
inline constexpr Point kCameraLookAt{0.0f, 1.2f, 5.0f};
// Portrait phone screen (9:16): 55 degrees vertically leaves about 31 degrees across, enough
// for a 3 m wide stand area at 6.5 m.
inline constexpr float kCameraVerticalFovDegrees = 55.0f;

// --- Level area (level-local from here on; the origin's y is the floor, so y is the same) -----
// The level root sits 6.5 m in front of the camera (world), on the plane the lob aims at: far
// enough that a throw has a visible arc, near enough that a can is still a clear target.
inline constexpr Point kLevelOrigin{0.0f, 0.0f, 5.0f};
// Everything a level places must stay inside this box, or part of it leaves the picture: at
// the near edge (5.5 m from the camera) the view is about 3.2 m wide.
inline constexpr float kPlayHalfWidth = 1.5f;
inline constexpr float kPlayNearZ = -1.0f;
inline constexpr float kPlayFarZ = 2.0f;
// Above this the head-up bar covers the picture.
inline constexpr float kPlayTop = 3.6f;
inline constexpr float kFloorY = 0.0f;

// --- Stands -----------------------------------------------------------------------------------
// A plain table: its top is a little below the eye line, so the player looks onto the stack.
inline constexpr float kTableTop = 1.0f;
inline constexpr float kTableWidth = 2.4f;
inline constexpr float kTableDepth = 0.8f;
// No stand top lower than this: a can standing on it must stay clear of the fall line.
inline constexpr float kMinStandTop = 0.6f;

// --- Cans -------------------------------------------------------------------------------------
// About three and a half times a real can: at 6.5 m it is roughly 6 % of the screen's width,
// large enough to aim at with a thumb, small enough for a ten-can pyramid on one table.
inline constexpr float kCanRadius = 0.12f;
inline constexpr float kCanHeight = 0.30f;
inline constexpr float kCanMass = 0.25f;
// Neighbouring cans stand this far apart so they do not start the level touching and jittering.
inline constexpr float kCanGap = 0.01f;

// --- Ball (its rest position is world) ---------------------------------------------------------
// A little smaller than a can is wide, and heavy enough that a clean hit clears about three.
inline constexpr float kBallRadius = 0.10f;
inline constexpr float kBallMass = 0.45f;
// Where the ready ball lies: low in the picture (about the bottom fifth), centred.
inline constexpr Point kBallReadyPosition{0.0f, 1.05f, 0.0f};

// --- Targets other than cans ------------------------------------------------------------------
inline constexpr Point kCardBoardSize{0.6f, 0.8f, 0.05f};
inline constexpr Point kTargetBoardSize{0.6f, 0.6f, 0.05f};
inline constexpr Point kParachuteSize{0.45f, 0.55f, 0.45f};
inline constexpr float kParachuteMass = 0.2f;
inline constexpr Point kBossSize{0.7f, 1.1f, 0.5f};
// The red can's blast: in this world the engine's default of 2 m would clear the whole level.
inline constexpr float kRedCanBlastRadius = 0.9f;
inline constexpr float kRedCanBlastForce = 2.0f;

// --- Fall line --------------------------------------------------------------------------------
// The bottom trigger (the "fell off" volume) fills the floor up to this height over and well
// around the play area. A can lying or standing on the floor (at most 0.30 m high) is inside it;
// a can on the lowest stand (top 0.6 m) is well clear.
inline constexpr float kBottomTriggerTop = 0.45f;
inline constexpr float kBottomTriggerBottom = -0.5f;
inline constexpr float kBottomTriggerHalfWidth = 4.0f;
inline constexpr float kBottomTriggerNearZ = -3.0f;
inline constexpr float kBottomTriggerFarZ = 5.0f;

// --- Movers -----------------------------------------------------------------------------------
// A stand that carries cans may not shake them harder than this, or they slide off by
// themselves (about half of what friction holds).
inline constexpr float kMaxRiderAcceleration = 3.0f;
// Per-frame turning of `Rotator` is measured at this frame rate.
inline constexpr float kReferenceFrameRate = 60.0f;

}  // namespace game::content::layout
