/*
 * Works out the space level items take up, what rests on what, and roughly how many balls a level
 * needs. Boxes aligned to the axes are the common ground: restingBounds turns size and rotation
 * into one, and sweptBounds widens it by the item's mover. findSupports compares resting boxes to
 * find floor contact and carriers, with results indexed like the level's items. estimateBalls uses
 * those supports to group cans into clusters and to find moving targets, and BallEstimate::explain
 * puts the result into words.
 */
#include "game/content/level_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>

#include "game/content/level_layout.h"

namespace game::content {
namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
// Cans closer than this in plan view go down together when a ball hits the cluster.
constexpr float kClusterGap = 0.05f;
// A clean hit clears about this many cans of one cluster.
constexpr int kCansPerBall = 3;
// Turning speeds of the orbiting movers, degrees per second.
constexpr float kRotateAroundDegreesPerSecond = 20.0f;
constexpr float kAutoRotateDegreesPerSecond = 30.0f;

Matrix multiply(const Matrix& a, const Matrix& b) {
    // The braces zero the matrix, which the += below depends on.
    Matrix out{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) out[i][j] += a[i][k] * b[k][j];
        }
    }
    return out;
}

// Euler angles in degrees, applied z, then x, then y.
Matrix rotationMatrix(const Vec3& degrees) {
    const float cx = std::cos(degrees.x * kDegrees), sx = std::sin(degrees.x * kDegrees);
    const float cy = std::cos(degrees.y * kDegrees), sy = std::sin(degrees.y * kDegrees);
    const float cz = std::cos(degrees.z * kDegrees), sz = std::sin(degrees.z * kDegrees);
    const Matrix rx{{{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}}};
    const Matrix ry{{{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}}};
    const Matrix rz{{{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}}};
    // With column vectors the rightmost factor acts first, so changing this order changes how a
    // tilted item lies.
    return multiply(ry, multiply(rx, rz));
}

// True for any multiple of 180 degrees, 0 included, within 0.018 degrees: 180 gives 1 turn and
// passes, 90 gives 0.5 and doesn't.
bool isHalfTurn(float degrees) {
    const float turns = degrees / 180.0f;
    return std::fabs(turns - std::round(turns)) < 1e-4f;
}

// Half the size of the upright box that encloses the turned item. Summing absolute matrix entries
// times half sizes gives the farthest corner along each axis: a 2 x 4 x 2 item turned 90 degrees
// about z has halves 1, 2, 1 and yields 2, 1, 1. For a round item of half width 0.5, a 45 degree
// turn about y would wrongly yield 0.71, so that turn is dropped.
Vec3 halfExtents(const PlacedItem& item) {
    const Vec3 half{item.size.x / 2, item.size.y / 2, item.size.z / 2};
    Vec3 rotation = item.rotation;
    // An upright round item looks the same however it is turned about y.
    if (isRound(item) && isHalfTurn(rotation.x) && isHalfTurn(rotation.z)) rotation.y = 0.0f;
    const Matrix r = rotationMatrix(rotation);
    const float h[3] = {half.x, half.y, half.z};
    float out[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) out[i] += std::fabs(r[i][j]) * h[j];
    }
    return {out[0], out[1], out[2]};
}

Box around(const Vec3& centre, const Vec3& half) {
    return {{centre.x - half.x, centre.y - half.y, centre.z - half.z},
            {centre.x + half.x, centre.y + half.y, centre.z + half.z}};
}

float length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

Vec3 minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Distance in plan view; height is left out.
float planarDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Visitor over the mover kinds, giving the box that holds the item throughout its motion.
// std::visit needs an overload for each kind, so a new mover must be added here and in
// RiderAcceleration. The item is held by reference, so use the visitor only while the item lives.
struct SweptBounds {
    const PlacedItem& item;
    Box rest;
    Vec3 half;

    Box operator()(const FloatParams& p) const {
        // Height is the full travel, half of it to each side of the resting place; Width works the
        // same way along x.
        Box out = rest;
        out.min.y -= p.Height / 2;
        out.max.y += p.Height / 2;
        return out;
    }
    Box operator()(const MoveingParams& p) const {
        Box out = rest;
        out.min.x -= p.Width / 2;
        out.max.x += p.Width / 2;
        return out;
    }
    Box operator()(const RotateAroundCustomParams& p) const {
        // The half diagonal in plan view, the farthest a corner gets from the item's centre in any
        // turn about y. With halves 0.3 and 0.4 it is 0.5, so an item 3 away from the target
        // sweeps a radius of 3.5.
        const float footprint = std::hypot(half.x, half.z);
        const float radius = planarDistance(item.position, p.target) + footprint;
        return {{p.target.x - radius, rest.min.y, p.target.z - radius},
                {p.target.x + radius, rest.max.y, p.target.z + radius}};
    }
    Box operator()(const RotScriptParams&) const {
        // The half diagonal in space covers the item whichever way it is turned.
        const float r = length(half);
        return around(item.position, {r, r, r});
    }
    Box operator()(const RotatorParams&) const {
        const float footprint = std::hypot(half.x, half.z);
        Box out = rest;
        out.min.x = item.position.x - footprint;
        out.max.x = item.position.x + footprint;
        out.min.z = item.position.z - footprint;
        out.max.z = item.position.z + footprint;
        return out;
    }
    Box operator()(const AutoMoveAndRotateAroundParams& p) const {
        // It turns about a direction that flips every few seconds: anywhere on the sphere.
        const float radius = length(minus(item.position, p.axis)) + length(half);
        return around(p.axis, {radius, radius, radius});
    }
    Box operator()(const GravityCustomParams&) const { return rest; }
};

// Visitor giving the peak acceleration felt by something riding on the carrier, with `distance`
// measured from the carrier's centre.
struct RiderAcceleration {
    const PlacedItem& carrier;
    float distance;

    float operator()(const FloatParams& p) const {
        // A sine swing of amplitude A and angular rate w peaks at A * w * w, so Height 1 and Speed
        // 2 give 0.5 * 4 = 2. The speed counts squared: doubling it makes the ride four times as
        // rough.
        const float w = static_cast<float>(p.Speed);
        return p.Height / 2 * w * w;
    }
    float operator()(const MoveingParams& p) const { return p.Width / 2 * p.Speed * p.Speed; }
    float operator()(const RotateAroundCustomParams& p) const {
        // Circular motion pulls with w * w * radius, w in radians per second. Adding the rider's
        // distance to the orbit's radius takes the worst case, a rider on the far side.
        const float w = kRotateAroundDegreesPerSecond * kDegrees;
        return w * w * (planarDistance(carrier.position, p.target) + distance);
    }
    float operator()(const RotScriptParams&) const { return 0.0f; }
    float operator()(const RotatorParams& p) const {
        float peak = 0.0f;
        for (const auto& key : p.curve) peak = std::max(peak, std::fabs(key.value));
        // Curve value times speed is taken as degrees per frame, which the reference frame rate
        // turns into degrees per second. An empty curve leaves the peak at 0 and so gives no
        // acceleration.
        const float w = peak * std::fabs(p.speed) * layout::kReferenceFrameRate * kDegrees;
        return w * w * distance;
    }
    float operator()(const AutoMoveAndRotateAroundParams& p) const {
        const float w = kAutoRotateDegreesPerSecond * kDegrees;
        return w * w * (length(minus(carrier.position, p.axis)) + distance);
    }
    float operator()(const GravityCustomParams&) const { return 0.0f; }
};

// A positive margin asks for an overlap deeper than itself, so boxes that merely touch at the edge
// don't count. A negative one lets boxes that are apart count: with -0.05 a gap of 0.04 still
// passes.
bool overlapsInPlan(const Box& a, const Box& b, float margin) {
    return a.min.x < b.max.x - margin && b.min.x < a.max.x - margin && a.min.z < b.max.z - margin &&
           b.min.z < a.max.z - margin;
}

bool isClusterCan(const PlacedItem& item) {
    return (item.kind == ItemKind::Can && item.tag == tags::kTincan) ||
           item.kind == ItemKind::RedCan || item.kind == ItemKind::GreenCan;
}

bool isTouchTarget(const PlacedItem& item) {
    switch (item.kind) {
        case ItemKind::Can: return item.tag == tags::kSpawnCan;
        case ItemKind::CardBoard:
        case ItemKind::TargetBoard:
        case ItemKind::Parachute: return true;
        default: return false;
    }
}

// Disjoint sets of item indices, where an entry that is its own parent is the root of its set.
// root() shortens the path as it walks, and join() on two members of one set changes nothing. A
// join can change the root of a set, so read roots only once all joins are done.
class Clusters {
public:
    explicit Clusters(std::size_t count) : parent_(count) {
        std::iota(parent_.begin(), parent_.end(), std::size_t{0});
    }
    std::size_t root(std::size_t i) {
        while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
        return i;
    }
    void join(std::size_t a, std::size_t b) { parent_[root(a)] = root(b); }

private:
    std::vector<std::size_t> parent_;
};

// An item moves if it has a mover or if anything below it in the chain of carriers does, so a can
// on a board on a moving shelf counts. `supports` must come from findSupports for the same level,
// as both are read with the same index.
bool moves(std::size_t index, const LevelTemplate& level, const std::vector<Support>& supports,
           int depth = 0) {
    if (level.items[index].mover) return true;
    if (depth > 32) return false;  // support never loops, but a bad file should not hang us
    for (auto carrier : supports[index].carriers) {
        if (moves(carrier, level, supports, depth + 1)) return true;
    }
    return false;
}

std::string plural(int n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

Box restingBounds(const PlacedItem& item) { return around(item.position, halfExtents(item)); }

Box sweptBounds(const PlacedItem& item) {
    const Box rest = restingBounds(item);
    if (!item.mover) return rest;
    return std::visit(SweptBounds{item, rest, halfExtents(item)}, *item.mover);
}

std::vector<Support> findSupports(const LevelTemplate& level) {
    std::vector<Box> bounds;
    bounds.reserve(level.items.size());
    for (const auto& item : level.items) bounds.push_back(restingBounds(item));

    std::vector<Support> out(level.items.size());
    for (std::size_t i = 0; i < level.items.size(); ++i) {
        const float bottom = bounds[i].min.y;
        Support& support = out[i];
        support.onFloor = std::fabs(bottom - layout::kFloorY) <= kContactTolerance;
        // Starts inside out, so the first carrier replaces every bound. The result encloses all
        // carriers, gaps included: a plank on posts at -1 to -0.8 and 0.8 to 1 counts as centred
        // with its middle at 0.
        Box area{{1e9f, 0, 1e9f}, {-1e9f, 0, -1e9f}};
        for (std::size_t j = 0; j < level.items.size(); ++j) {
            if (j == i || !canCarry(level.items[j])) continue;
            // Carried means this item's bottom meets the other's top within the tolerance; both
            // boxes are taken at rest, without their movers.
            if (std::fabs(bounds[j].max.y - bottom) > kContactTolerance) continue;
            if (!overlapsInPlan(bounds[i], bounds[j], kContactTolerance)) continue;
            support.carriers.push_back(j);
            area.min.x = std::min(area.min.x, bounds[j].min.x);
            area.min.z = std::min(area.min.z, bounds[j].min.z);
            area.max.x = std::max(area.max.x, bounds[j].max.x);
            area.max.z = std::max(area.max.z, bounds[j].max.z);
        }
        // Judged only for items held up by carriers alone; on the floor, or with nothing below,
        // the flag keeps its initial value.
        if (!support.onFloor && !support.carriers.empty()) {
            const Vec3& c = level.items[i].position;
            support.centred = c.x >= area.min.x - kContactTolerance &&
                              c.x <= area.max.x + kContactTolerance &&
                              c.z >= area.min.z - kContactTolerance &&
                              c.z <= area.max.z + kContactTolerance;
        }
    }
    return out;
}

// Looks at the carrier's own mover only, not at what the carrier itself may be riding on.
float riderAcceleration(const PlacedItem& carrier, float riderDistance) {
    if (!carrier.mover) return 0.0f;
    return std::visit(RiderAcceleration{carrier, riderDistance}, *carrier.mover);
}

BallEstimate estimateBalls(const LevelTemplate& level) {
    const auto& items = level.items;
    const auto supports = findSupports(level);
    std::vector<Box> bounds;
    for (const auto& item : items) bounds.push_back(restingBounds(item));

    BallEstimate estimate;
    Clusters clusters(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (item.kind == ItemKind::DangerCan) estimate.dangerCan = true;
        // A flag, not a count: ten moving targets set it just as one does.
        if (targetsOf(item) > 0 && moves(i, level, supports)) estimate.movingTargets = true;
        if (isTouchTarget(item)) estimate.touchTargets += 1;
        if (item.kind == ItemKind::ParachuteSpawner) estimate.touchTargets += item.spawnerTargets;
        if (item.kind == ItemKind::Boss && item.boss) estimate.bossHits += item.boss->ballHealth;
        if (!isClusterCan(item)) continue;
        // Joins a can to the cans directly under it. A board in between stops this link, as only
        // cans are joined.
        for (auto carrier : supports[i].carriers) {
            if (isClusterCan(items[carrier])) clusters.join(i, carrier);
        }
        // Stopping before i looks at each pair once. Cans side by side are joined only if their
        // bottoms are level.
        for (std::size_t j = 0; j < i; ++j) {
            if (!isClusterCan(items[j])) continue;
            const bool sameLevel = std::fabs(bounds[i].min.y - bounds[j].min.y) <= kContactTolerance;
            if (sameLevel && overlapsInPlan(bounds[i], bounds[j], -kClusterGap)) {
                clusters.join(i, j);
            }
        }
    }

    std::vector<int> clusterSize(items.size(), 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Counted in the root's slot, so the other slots stay 0 and are skipped below.
        if (isClusterCan(items[i])) clusterSize[clusters.root(i)] += 1;
    }
    for (int size : clusterSize) {
        if (size == 0) continue;
        estimate.stacks += 1;
        // Rounds up within each cluster: 7 cans take 3 balls, while clusters of 3 and 4 take 1 +
        // 2.
        estimate.stackBalls += (size + kCansPerBall - 1) / kCansPerBall;
    }
    return estimate;
}

std::string BallEstimate::explain() const {
    std::vector<std::string> parts;
    if (stacks > 0) {
        parts.push_back(plural(stacks, "cluster of cans", "clusters of cans") + " take " +
                        std::to_string(stackBalls));
    }
    if (touchTargets > 0) {
        parts.push_back(plural(touchTargets, "target hit on touch", "targets hit on touch") +
                        " take " + std::to_string(touchTargets));
    }
    if (bossHits > 0) parts.push_back("the boss takes " + std::to_string(bossHits));
    if (dangerCan) parts.push_back("1 more for the danger can");
    if (movingTargets) parts.push_back("1 more for moving targets");
    // Added whatever the level holds, so the list is never empty. One stack of 4 cans with a
    // danger can reads "1 cluster of cans take 2, 1 more for the danger can", then the spare
    // balls.
    parts.push_back(std::to_string(kSpareBalls) + " to spare");
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += ", ";
        out += parts[i];
    }
    return out;
}

}  // namespace game::content
