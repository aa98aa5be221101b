/*
 * Checks what the items of a level mean together and reports each broken rule through the
 * JsonReader, along with the place in the document it belongs to. checkLevelRules builds a
 * LevelChecker for one level: its constructor works out supports and resting bounds once, and
 * run() then goes through the rules, several of which read them. checkListRules compares the
 * levels of one list with the needs of that list and with each other. Levels are expected to have
 * been read without a complaint, and checkListRules skips those whose clean flag is false. Nothing
 * here changes a level; the only result is the calls to fail.
 */
#include "game/content/level_rules.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "game/content/level_geometry.h"
#include "game/content/level_layout.h"

namespace game::content {
namespace {

// Dynamic items that start this deep inside something are thrown apart by the physics.
constexpr float kOverlapTolerance = 0.005f;
// Limits on a can's size divided by its kind's defaultSize, so they are ratios and not metres. The
// message in checkCanShape spells them out as "half to twice" and has to change with them.
constexpr float kMinCanScale = 0.5f;
constexpr float kMaxCanScale = 2.0f;
// `GravityCustom` removes its object after this long unless `check` freezes it first.
constexpr float kGravityCustomLifetime = 15.0f;

std::string an(const PlacedItem& item) { return "a \"" + std::string(kindName(item.kind)) + "\""; }

std::string describe(std::size_t index, const PlacedItem& item) {
    std::string out = "item " + std::to_string(index) + " (" + an(item);
    if (!item.name.empty()) out += " named \"" + item.name + "\"";
    return out + ")";
}

// Goes through the "items" member first, so the index must be the item's position in the file's
// own array. That holds only for a level whose items line up with the file.
std::string itemPlace(const std::string& levelPlace, std::size_t index) {
    return elementPlace(memberPlace(levelPlace, "items"), index);
}

// Dereferences the mover, so call it only for an item that has one; checkRiders and
// checkParachutes test that first.
std::string moverPlace(const std::string& at, const PlacedItem& item) {
    return memberPlace(at, moverName(*item.mover));
}

// Needs item.removal to be set, which checkRiders tests before calling.
std::string removalPlace(const std::string& at, const PlacedItem& item) {
    return memberPlace(at, removalName(item.removal->component));
}

// Both ends are inclusive and widened by 0.0001 to absorb float rounding: with a limit of 2, a
// ratio of 2.00005 passes and 2.001 does not.
bool inside(float v, float lo, float hi) { return v >= lo - 1e-4f && v <= hi + 1e-4f; }

// Danger cans belong here because they follow the same shape rules, although checkFallLine treats
// them differently from cans that count as targets.
bool isCanKind(ItemKind kind) {
    return kind == ItemKind::Can || kind == ItemKind::RedCan || kind == ItemKind::GreenCan ||
           kind == ItemKind::DangerCan;
}

// Movers that turn an item about more than the vertical.
bool tilts(const Mover& mover) {
    // Only the type of the mover is looked at, not its values, so one of these with a speed of
    // zero still counts as tilting.
    return std::holds_alternative<RotScriptParams>(mover) ||
           std::holds_alternative<AutoMoveAndRotateAroundParams>(mover);
}

// Compares the angle in quarter turns with its nearest whole number, so negative angles and angles
// past 360 work too. 270 gives 3 and passes; 45 gives 0.5, which is 0.5 away from a whole number,
// and fails. The tolerance of 0.001 quarters is about 0.09 degrees.
bool isQuarterTurn(float degrees) {
    const float quarters = degrees / 90.0f;
    return std::fabs(quarters - std::round(quarters)) < 1e-3f;
}

// Runs the rules for a single level. It keeps references to the level, the place and the reader,
// so it must not outlive them, and the level must not change after construction because the
// supports and bounds are computed only once.
class LevelChecker {
public:
    LevelChecker(const LevelTemplate& level, const std::string& place, JsonReader& reader)
        : level_(level), place_(place), reader_(reader), supports_(findSupports(level)) {
        // The pairwise checks below read each item's bounds many times over.
        resting_.reserve(level.items.size());
        // Pushed for every item without exception, spawners included, so that resting_[i] and
        // level_.items[i] stay the same item.
        for (const auto& it : level.items) resting_.push_back(restingBounds(it));
    }

    // No check leaves anything behind for a later one, so the order here only decides the order of
    // the complaints. The per-item checks run together, which keeps the complaints about one item
    // next to each other.
    void run() {
        checkTargetCount();
        for (std::size_t i = 0; i < level_.items.size(); ++i) {
            checkPlayArea(i);
            checkCanShape(i);
            checkFallLine(i);
            checkUpright(i);
            checkSupport(i);
            checkOverlaps(i);
            checkRiders(i);
            checkParachutes(i);
        }
        checkSingleBoss();
        checkNames();
        checkBalls();
    }

private:
    const PlacedItem& item(std::size_t i) const { return level_.items[i]; }
    std::string at(std::size_t i) const { return itemPlace(place_, i); }
    std::string configPlace(std::string_view key) const {
        return memberPlace(memberPlace(place_, "LevelConfig"), key);
    }

    // Compares the stated cannum with the number of targets the items really give. The breakdown
    // by kind is built only on a mismatch, to show the level's author where the count comes from.
    void checkTargetCount() {
        const int counted = countTargets(level_);
        if (counted == level_.config.cannum) return;
        // A sorted map adds up items of the same kind and lists the kinds in a fixed order, so the
        // message doesn't depend on how the items are arranged.
        std::map<std::string, int> byKind;
        for (const auto& it : level_.items) {
            if (int n = targetsOf(it); n > 0) byKind[std::string(kindName(it.kind))] += n;
        }
        std::string parts;
        for (const auto& [kind, n] : byKind) {
            if (!parts.empty()) parts += ", ";
            parts += kind + " " + std::to_string(n);
        }
        if (parts.empty()) parts = "nothing that counts";
        reader_.fail(configPlace("cannum"), "says " + std::to_string(level_.config.cannum) +
                                                " targets but the items add up to " +
                                                std::to_string(counted) + " (" + parts + ")");
    }

    // Reports at most one problem per item, trying the sides first, then depth, top and floor. An
    // item that is out in two directions shows the second complaint only once the first is
    // corrected.
    void checkPlayArea(std::size_t i) {
        const PlacedItem& it = item(i);
        using namespace layout;
        // A spawner is judged by the points where its parachutes appear, each reported on its own,
        // and its own position is not checked. This branch has to return before the bounds test
        // below.
        if (it.kind == ItemKind::ParachuteSpawner) {
            if (!it.spawner) return;
            const std::string points =
                memberPlace(memberPlace(at(i), "ParachuteSpawner"), "spawnPosition");
            for (std::size_t k = 0; k < it.spawner->spawnPosition.size(); ++k) {
                const Vec3& p = it.spawner->spawnPosition[k];
                if (!inside(p.x, -kPlayHalfWidth, kPlayHalfWidth) ||
                    !inside(p.z, kPlayNearZ, kPlayFarZ) || !inside(p.y, kFloorY, kPlayTop)) {
                    reader_.fail(elementPlace(points, k),
                                 "spawn point (" + formatNumber(p.x) + ", " + formatNumber(p.y) +
                                     ", " + formatNumber(p.z) + ") is outside the play area " +
                                     playArea());
                }
            }
            return;
        }
        // The swept box covers the mover's whole travel, so an item that starts inside the area
        // but moves out of it is caught as well.
        const Box b = sweptBounds(it);
        const std::string travel = it.mover ? " with its mover's travel" : "";
        const std::string where = memberPlace(at(i), "position");
        if (b.min.x < -kPlayHalfWidth - 1e-4f || b.max.x > kPlayHalfWidth + 1e-4f) {
            const float edge = b.min.x < -kPlayHalfWidth ? b.min.x : b.max.x;
            reader_.fail(where, an(it) + " reaches x " + formatNumber(edge) + travel +
                                    ", outside the play area " + playArea() +
                                    ": part of it would be off the screen");
        } else if (b.min.z < kPlayNearZ - 1e-4f || b.max.z > kPlayFarZ + 1e-4f) {
            const float edge = b.min.z < kPlayNearZ ? b.min.z : b.max.z;
            reader_.fail(where, an(it) + " reaches z " + formatNumber(edge) + travel +
                                    ", outside the play area " + playArea());
        } else if (b.max.y > kPlayTop + 1e-4f) {
            reader_.fail(where, an(it) + " reaches up to y " + formatNumber(b.max.y) + travel +
                                    ", above the play area (top " + formatNumber(kPlayTop) +
                                    "): the head-up bar would hide it");
        } else if (b.min.y < kFloorY - kContactTolerance) {
            reader_.fail(where, an(it) + " sinks into the floor: its bottom reaches y " +
                                    formatNumber(b.min.y) + travel);
        }
    }

    static std::string playArea() {
        using namespace layout;
        return "(x " + formatNumber(-kPlayHalfWidth) + " to " + formatNumber(kPlayHalfWidth) +
               ", y " + formatNumber(kFloorY) + " to " + formatNumber(kPlayTop) + ", z " +
               formatNumber(kPlayNearZ) + " to " + formatNumber(kPlayFarZ) + ")";
    }

    // Roundness is checked first and ends the method, because the width ratio below is taken from
    // x alone and speaks for z only when the two match.
    void checkCanShape(std::size_t i) {
        const PlacedItem& it = item(i);
        if (!isCanKind(it.kind)) return;
        const std::string where = memberPlace(at(i), "size");
        if (std::fabs(it.size.x - it.size.z) > 1e-4f) {
            reader_.fail(where, "a can is round: its x and z sizes (the diameter) must match");
            return;
        }
        const Vec3 usual = defaultSize(it.kind);
        // Width and height are scaled separately, so a can may be stretched. One 1.5 times as wide
        // and 0.5 times as high as usual passes; one 2.5 times as high fails.
        const float widthScale = it.size.x / usual.x;
        const float heightScale = it.size.y / usual.y;
        if (!inside(widthScale, kMinCanScale, kMaxCanScale) ||
            !inside(heightScale, kMinCanScale, kMaxCanScale)) {
            reader_.fail(where, "a can may be from half to twice the usual size (" +
                                    formatNumber(usual.x) + " across, " + formatNumber(usual.y) +
                                    " high)");
        }
    }

    // Applies to dynamic items that count as targets and to every danger can. The swept box is
    // used, so a mover that dips into the trigger is reported too.
    void checkFallLine(std::size_t i) {
        const PlacedItem& it = item(i);
        const bool counted = targetsOf(it) > 0 && isDynamic(it);
        if (!counted && it.kind != ItemKind::DangerCan) return;
        const Box b = sweptBounds(it);
        // Only a bottom strictly above the trigger's top passes; one exactly level with it is
        // reported.
        if (b.min.y > layout::kBottomTriggerTop) return;
        const std::string outcome = it.kind == ItemKind::DangerCan
                                        ? "the level would be lost at once"
                                        : "it would count as knocked down at once";
        reader_.fail(memberPlace(at(i), "position"),
                     an(it) + " starts inside the bottom trigger (up to y " +
                         formatNumber(layout::kBottomTriggerTop) + "): " + outcome +
                         "; stand it on something at least " +
                         formatNumber(layout::kMinStandTop) + " high");
    }

    // Turning about y is left free, since it does not take an item off its base. Items that are
    // not dynamic may have any rotation.
    void checkUpright(std::size_t i) {
        const PlacedItem& it = item(i);
        if (!isDynamic(it)) return;
        if (isQuarterTurn(it.rotation.x) && isQuarterTurn(it.rotation.z)) return;
        reader_.fail(memberPlace(at(i), "rotation"),
                     an(it) + " would topple at start: physics items may only be turned about x "
                              "and z by whole quarter turns");
    }

    // Tells two faults apart: nothing at all under the item, or something under it but not under
    // its centre. The first returns early because the second message names the first carrier,
    // which a floating item does not have.
    void checkSupport(std::size_t i) {
        const PlacedItem& it = item(i);
        if (!needsSupport(it)) return;
        const Support& support = supports_[i];
        const std::string where = memberPlace(at(i), "position");
        const Box& b = resting_[i];
        if (!support.onFloor && support.carriers.empty()) {
            std::string problem = an(it) + " floats in the air: nothing is under its bottom at y " +
                                  formatNumber(b.min.y);
            // The nearest top is only a hint for the message; without one the sentence simply goes
            // on.
            if (auto below = nearestTopBelow(i)) {
                problem += " (the nearest top below it is " + describe(*below, item(*below)) +
                           " at y " + formatNumber(resting_[*below].max.y) + ")";
            }
            reader_.fail(where, problem + "; rest it on the floor, a stand or a can, or give it "
                                          "a mover");
            return;
        }
        if (!support.centred) {
            reader_.fail(where, an(it) + " hangs over the edge: its centre (x " +
                                    formatNumber(it.position.x) + ", z " +
                                    formatNumber(it.position.z) + ") is not over " +
                                    describe(support.carriers.front(),
                                             item(support.carriers.front())) +
                                    " that carries it, so it would tip off");
        }
    }

    // Finds the highest top that lies strictly below item i's bottom, among items that can carry
    // and whose footprint overlaps it in x and z. With tops at 0.4 and 0.9 under a bottom at 1.2
    // it returns the item at 0.9; on equal tops the lower index wins. Empty when there is none.
    std::optional<std::size_t> nearestTopBelow(std::size_t i) const {
        const Box& b = resting_[i];
        std::optional<std::size_t> best;
        // Lower than any real top, so the first candidate always replaces it.
        float bestTop = -1e9f;
        for (std::size_t j = 0; j < level_.items.size(); ++j) {
            if (j == i || !canCarry(item(j))) continue;
            const Box& o = resting_[j];
            // Strict comparisons, so boxes that only touch along an edge do not count as one under
            // the other.
            const bool under = o.min.x < b.max.x && b.min.x < o.max.x && o.min.z < b.max.z &&
                               b.min.z < o.max.z;
            if (under && o.max.y < b.min.y && o.max.y > bestTop) {
                best = j;
                bestTop = o.max.y;
            }
        }
        return best;
    }

    // Tests item i against the others by their axis-aligned boxes at rest. Only dynamic items
    // start a comparison, so two fixed items may overlap freely.
    void checkOverlaps(std::size_t i) {
        const PlacedItem& it = item(i);
        if (!isDynamic(it)) return;
        const Box& a = resting_[i];
        for (std::size_t j = 0; j < level_.items.size(); ++j) {
            const PlacedItem& other = item(j);
            if (j == i || other.kind == ItemKind::ParachuteSpawner) continue;
            // Skips only dynamic pairs. A fixed item with a lower index must still be tested here,
            // because it returned early on its own turn and reported nothing.
            if (isDynamic(other) && j < i) continue;  // that pair was reported from j
            const Box& b = resting_[j];
            // The overlap along one axis is the smaller of the two far sides minus the larger of
            // the two near sides; it is negative when there is a gap.
            const float dx = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
            const float dy = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
            const float dz = std::min(a.max.z, b.max.z) - std::max(a.min.z, b.min.z);
            // The smallest of the three is how deep the boxes really intersect. A can sunk 0.003
            // into its stand may overlap by 0.1 in x and z, but the depth is 0.003, within
            // tolerance, so resting contact is not reported. A gap on any axis makes the depth
            // negative.
            const float depth = std::min({dx, dy, dz});
            if (depth <= kOverlapTolerance) continue;
            reader_.fail(memberPlace(at(i), "position"),
                         an(it) + " overlaps " + describe(j, other) + " by " +
                             formatNumber(depth) +
                             " m: the physics would throw them apart at start");
        }
    }

    // Returns direct riders only: a can standing on a can on the stand is not listed for the
    // stand. One resting on two carriers is listed for both.
    std::vector<std::size_t> ridersOf(std::size_t carrier) const {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < supports_.size(); ++i) {
            const auto& carriers = supports_[i].carriers;
            if (std::find(carriers.begin(), carriers.end(), carrier) != carriers.end()) {
                out.push_back(i);
            }
        }
        return out;
    }

    // Looks at stands that move or disappear while something rests on them. A tilting mover ends
    // the check, since the advice to replace it makes the other findings premature; otherwise
    // removal and shaking are reported separately.
    void checkRiders(std::size_t i) {
        const PlacedItem& it = item(i);
        if (!it.mover && !it.removal) return;
        const auto riders = ridersOf(i);
        if (riders.empty()) return;
        if (it.mover && tilts(*it.mover)) {
            reader_.fail(moverPlace(at(i), it),
                         an(it) + " tilts as it turns and would tip off the " +
                             std::to_string(riders.size()) +
                             " items resting on it; use Moveing, Float or Rotator for a stand "
                             "that carries things");
            return;
        }
        if (it.removal) {
            reader_.fail(removalPlace(at(i), it),
                         an(it) + " goes after " + formatNumber(it.removal->seconds) +
                             " s and drops the " + std::to_string(riders.size()) +
                             " items resting on it: they would fall without a throw");
        }
        if (it.mover) {
            float farthest = 0.0f;
            for (auto r : riders) {
                // Horizontal distance between centres, leaving out height: a rider 0.3 away in x
                // and 0.4 in z is 0.5 away. The farthest one is used because on a turning stand
                // the acceleration grows with the distance from the axis.
                farthest = std::max(farthest, std::hypot(item(r).position.x - it.position.x,
                                                         item(r).position.z - it.position.z));
            }
            const float acceleration = riderAcceleration(it, farthest);
            if (acceleration > layout::kMaxRiderAcceleration) {
                reader_.fail(moverPlace(at(i), it),
                             "shakes the items resting on it at up to " +
                                 formatNumber(acceleration) + " m/s² (at most " +
                                 formatNumber(layout::kMaxRiderAcceleration) +
                                 "): they would slide off by themselves; lower its speed or "
                                 "its travel");
            }
        }
    }

    // Covers parachutes placed directly in the level and those dropped by a spawner, which differ
    // in kind, so an item goes through one half only.
    void checkParachutes(std::size_t i) {
        const PlacedItem& it = item(i);
        if (it.kind == ItemKind::Parachute && it.mover) {
            // get_if takes a pointer to the variant and gives null when it holds another mover, so
            // only GravityCustom is tested for check.
            if (const auto* gravity = std::get_if<GravityCustomParams>(&*it.mover);
                gravity && !gravity->check) {
                reader_.fail(moverPlace(at(i), it),
                             "without \"check\": true, GravityCustom destroys this parachute "
                             "after " + formatNumber(kGravityCustomLifetime) +
                                 " s, and with it a target the level counts");
            }
        }
        if (it.kind != ItemKind::ParachuteSpawner || !it.spawner) return;
        const std::string spawner = memberPlace(at(i), "ParachuteSpawner");
        // Dropping more than the level counts is fine; dropping fewer would leave targets that
        // never appear. With 5 counted, a spawner that drops 4 is reported and one that drops 6 is
        // not.
        if (it.spawner->numberOfTotalParachuteToBeSpawn < it.spawnerTargets) {
            reader_.fail(memberPlace(spawner, "numberOfTotalParachuteToBeSpawn"),
                         "drops only " +
                             std::to_string(it.spawner->numberOfTotalParachuteToBeSpawn) +
                             " parachutes but the level counts " +
                             std::to_string(it.spawnerTargets) + " of them");
        }
        const std::string parachutes = memberPlace(spawner, "parachutes");
        for (std::size_t k = 0; k < it.spawner->parachutes.size(); ++k) {
            if (it.spawner->parachutes[k].mover) continue;
            reader_.fail(elementPlace(parachutes, k),
                         "a spawned parachute needs a mover (usually \"GravityCustom\"), or the "
                         "next one appears inside it");
        }
    }

    // The first boss is accepted and each later one is reported at its own place, so three bosses
    // give two complaints.
    void checkSingleBoss() {
        bool seen = false;
        for (std::size_t i = 0; i < level_.items.size(); ++i) {
            if (item(i).kind != ItemKind::Boss) continue;
            if (seen) {
                reader_.fail(at(i), "a level has one boss at most: the ball power panel looks "
                                    "for a single one");
            }
            seen = true;
        }
    }

    // Unnamed items never clash. Each repeat is reported once, against the first item with that
    // name: if items 0, 2 and 5 share one, both 2 and 5 point to item 0.
    void checkNames() {
        for (std::size_t i = 0; i < level_.items.size(); ++i) {
            if (item(i).name.empty()) continue;
            for (std::size_t j = 0; j < i; ++j) {
                if (item(j).name != item(i).name) continue;
                reader_.fail(memberPlace(at(i), "name"), "the name \"" + item(i).name +
                                                             "\" is already used by item " +
                                                             std::to_string(j));
                break;
            }
        }
    }

    // The estimate is a minimum, so extra balls are allowed. The explanation goes into the message
    // to let the author see how the number came about.
    void checkBalls() {
        const BallEstimate estimate = estimateBalls(level_);
        const int given = level_.config.ballsGiven();
        if (given >= estimate.total()) return;
        reader_.fail(configPlace("numOfBalls"),
                     "gives " + std::to_string(given) + " balls but a fair player needs " +
                         std::to_string(estimate.total()) + " (" + estimate.explain() + ")");
    }

    const LevelTemplate& level_;
    const std::string& place_;
    JsonReader& reader_;
    // Read with item indexes, like resting_, so findSupports must give one entry per item in the
    // same order.
    std::vector<Support> supports_;
    std::vector<Box> resting_;  // each item's restingBounds, in item order
};

// The scenery a list is always shown in, when it has one of its own.
std::optional<EnvironmentSample> fixedScenery(std::string_view listName) {
    // These names must match the list names passed to checkListRules exactly. A list not mentioned
    // here gets no value, and its levels may then use any scenery.
    if (listName == "factoryLevels" || listName == "timerModeLevels" ||
        listName == "tutorialLevels") {
        return EnvironmentSample::Factory;
    }
    if (listName == "shipyardLevels") return EnvironmentSample::Shipyard;
    if (listName == "trainLevels") return EnvironmentSample::Train;
    return std::nullopt;
}

std::string_view sceneryName(EnvironmentSample sample) {
    switch (sample) {
        case EnvironmentSample::Shipyard: return "Shipyard";
        case EnvironmentSample::Factory: return "Factory";
        case EnvironmentSample::Train: return "Train";
    }
    // Reached only if the value is none of the enumerators. With no default case, a compiler that
    // checks enum switches can point out a new scenery that lacks a name.
    return "Factory";
}

bool hasKind(const LevelTemplate& level, ItemKind kind) {
    return std::any_of(level.items.begin(), level.items.end(),
                       [kind](const PlacedItem& item) { return item.kind == kind; });
}

// Reports every offending item, not just the first, at the item's own place.
void checkTutorialLevel(const LevelTemplate& level, const std::string& place, JsonReader& reader) {
    for (std::size_t k = 0; k < level.items.size(); ++k) {
        const ItemKind kind = level.items[k].kind;
        if (kind == ItemKind::Boss) {
            reader.fail(itemPlace(place, k), "the tutorial moves on when its targets are down; a "
                                             "boss ends a level another way");
        } else if (kind == ItemKind::DangerCan) {
            reader.fail(itemPlace(place, k), "a tutorial level cannot be lost to a danger can");
        }
    }
}

}  // namespace

// The checker is a temporary that lives until run() returns, so the references it holds to these
// arguments stay valid.
void checkLevelRules(const LevelTemplate& level, const std::string& place, JsonReader& reader) {
    LevelChecker(level, place, reader).run();
}

// Here clean must be at least as long as levels and in the same order. Skipped levels still keep
// their index, so the places in the complaints match the file.
void checkListRules(std::string_view listName, const std::vector<LevelTemplate>& levels,
                    const std::vector<bool>& clean, JsonReader& reader) {
    const auto scenery = fixedScenery(listName);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (!clean[i]) continue;
        const LevelTemplate& level = levels[i];
        const std::string place = elementPlace("/levels", i);
        if (scenery && level.config.environment != *scenery) {
            reader.fail(memberPlace(memberPlace(place, "LevelConfig"), "environment"),
                        std::string(listName) + " are always shown in the \"" +
                            std::string(sceneryName(*scenery)) + "\" scenery; write \"" +
                            std::string(sceneryName(*scenery)) + "\" so the file says what the "
                                                                 "player sees");
        }
        if (listName == "dangerModeLevels" && !hasKind(level, ItemKind::DangerCan)) {
            reader.fail(memberPlace(place, "items"),
                        "a danger-mode level needs a \"dangerCan\" that must not fall");
        }
        if (listName == "tutorialLevels") checkTutorialLevel(level, place, reader);
        const bool timed = listName == "timerModeLevels";
        // A limit of zero or less counts as not given. Timer levels must therefore have a positive
        // one, and levels of other lists are reported only when theirs is positive.
        if (timed && level.config.timeLimit <= 0.0) {
            reader.fail(memberPlace(place, "LevelConfig"),
                        "a timer-mode level needs a \"timeLimit\" (seconds) for its countdown");
        } else if (!timed && level.config.timeLimit > 0.0) {
            reader.fail(memberPlace(memberPlace(place, "LevelConfig"), "timeLimit"),
                        "only timer-mode levels count down; " + std::string(listName) + " have no time limit");
        }
        // Comparing only with earlier levels reports each pair once, at the later level. The loop
        // doesn't stop at a match: three levels with the same name give three complaints, one at
        // the second and two at the third.
        for (std::size_t j = 0; j < i; ++j) {
            // A level that was not read properly may lack its real name or content, so comparing
            // against it could report a false match.
            if (!clean[j]) continue;
            const std::string earlier = elementPlace("/levels", j);
            if (levels[j].name == level.name) {
                // A shared name hides the content comparison for that pair, so an exact copy gets
                // one complaint and not two.
                reader.fail(memberPlace(place, "name"), "the name \"" + level.name +
                                                            "\" is already used by " + earlier);
            } else if (levels[j].sameContent(level)) {
                reader.fail(place, "is the same level as " + earlier + " (\"" + levels[j].name +
                                       "\") under another name");
            }
        }
    }
}

}  // namespace game::content
