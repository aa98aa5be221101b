#pragma once
// Where a level's items are and what rests on what: the checks that keep a level from falling
// apart at start, and the estimate of how many balls a fair player needs.
#include <cstddef>
#include <string>
#include <vector>

#include "game/content/level_template.h"

namespace game::content {

struct Box {
    Vec3 min;
    Vec3 max;
    Vec3 centre() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2}; }
};

// Axis-aligned bounds of the item as placed.
Box restingBounds(const PlacedItem& item);
// Bounds of everywhere its mover can take it (the resting bounds when it has none).
Box sweptBounds(const PlacedItem& item);

// Items whose top and bottom meet within this, and overlap in plan view by more than it, touch.
inline constexpr float kContactTolerance = 0.01f;

struct Support {
    bool onFloor = false;
    std::vector<std::size_t> carriers;  // items whose top this one rests on
    bool centred = true;                // its centre lies over what carries it
};
// One entry per item; meaningful for items that need support.
std::vector<Support> findSupports(const LevelTemplate& level);

// Peak acceleration a moving item gives to what rests on it, for the given farthest distance
// of a rider from the item's centre in plan view (m/s²).
float riderAcceleration(const PlacedItem& carrier, float riderDistance);

struct BallEstimate {
    static constexpr int kSpareBalls = 1;

    int stacks = 0;        // clusters of cans that a ball clears about three at a time
    int stackBalls = 0;
    int touchTargets = 0;  // boards, parachutes, cardboards, "spawnCan" cans: one ball each
    int bossHits = 0;
    bool dangerCan = false;      // one more: the player has to play around it
    bool movingTargets = false;  // one more: moving targets get missed
    int total() const {
        return stackBalls + touchTargets + bossHits + kSpareBalls + (dangerCan ? 1 : 0) +
               (movingTargets ? 1 : 0);
    }
    std::string explain() const;
};
// How many balls a fair player needs for this level.
BallEstimate estimateBalls(const LevelTemplate& level);

}  // namespace game::content
