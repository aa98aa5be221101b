/*
 * Ties the kinds, movers, removals and prop components of a level to the words used for them, and
 * answers per-kind questions about placed items. One name table serves the text lookups in both
 * directions and the list of kinds. The item questions are switches on the kind that look further
 * only where the kind alone does not decide, at a mover or at the kind's own parameters. Nothing
 * here changes an item or keeps mutable state, so the functions can be called in any order.
 */
#include "game/content/level_template.h"

#include <array>
#include <utility>

#include "game/content/level_layout.h"

namespace game::content {
namespace {

// The size is written out, so a surplus row fails to compile, but a missing one leaves a
// value-initialised entry: Stand with an empty name, which an empty text would then match. Row
// order is also the order of `allKinds()`.
constexpr std::array<std::pair<ItemKind, std::string_view>, 11> kKindNames{{
    {ItemKind::Stand, "stand"},
    {ItemKind::Can, "can"},
    {ItemKind::RedCan, "redCan"},
    {ItemKind::GreenCan, "greenCan"},
    {ItemKind::DangerCan, "dangerCan"},
    {ItemKind::CardBoard, "cardboard"},
    {ItemKind::TargetBoard, "targetBoard"},
    {ItemKind::Parachute, "parachute"},
    {ItemKind::ParachuteSpawner, "parachuteSpawner"},
    {ItemKind::Boss, "boss"},
    {ItemKind::Prop, "prop"},
}};

Vec3 fromLayout(layout::Point p) { return {p.x, p.y, p.z}; }

}  // namespace

// `std::visit` needs an overload for each alternative, so a new mover type without a name here
// stops the build. The views point at string literals and outlive the mover.
std::string_view moverName(const Mover& mover) {
    struct Names {
        std::string_view operator()(const FloatParams&) const { return "Float"; }
        std::string_view operator()(const MoveingParams&) const { return "Moveing"; }
        std::string_view operator()(const RotateAroundCustomParams&) const {
            return "RotateAroundCustom";
        }
        std::string_view operator()(const RotScriptParams&) const { return "RotScript"; }
        std::string_view operator()(const RotatorParams&) const { return "Rotator"; }
        std::string_view operator()(const AutoMoveAndRotateAroundParams&) const {
            return "AutoMoveAndRotateAround";
        }
        std::string_view operator()(const GravityCustomParams&) const { return "GravityCustom"; }
    };
    return std::visit(Names{}, mover);
}

// The switch has no default, which lets compilers warn about an enumerator without a case. The
// final return is reached only by a value outside the enum.
std::string_view removalName(RemovalComponent component) {
    switch (component) {
        case RemovalComponent::objectAutoDestroy: return "objectAutoDestroy";
        case RemovalComponent::Destroy: return "Destroy";
        case RemovalComponent::DestroyGameObject: return "DestroyGameObject";
        case RemovalComponent::DisableIt: return "DisableIt";
    }
    return "objectAutoDestroy";
}

std::string_view propComponentName(const PropComponent& component) {
    struct Names {
        std::string_view operator()(const CreateOnDestroyParams&) const { return "CreateOnDestroy"; }
        std::string_view operator()(const CamBoardParams&) const { return "CamBoard"; }
        std::string_view operator()(const ButtonHandlerParams&) const { return "ButtonHandler"; }
    };
    return std::visit(Names{}, component);
}

// A kind without a row in the table would come out as "stand", so a new kind needs its row before
// anything writes or reports its name.
std::string_view kindName(ItemKind kind) {
    for (const auto& [k, name] : kKindNames) {
        if (k == kind) return name;
    }
    return "stand";
}

// The match is exact, case included: "redCan" gives RedCan, while "RedCan" gives no value, as does
// any unknown text.
std::optional<ItemKind> kindFromName(std::string_view name) {
    for (const auto& [k, text] : kKindNames) {
        if (text == name) return k;
    }
    return std::nullopt;
}

// Filled from the name table on the first call and then shared, so the reference stays valid and
// later calls cost nothing.
const std::vector<ItemKind>& allKinds() {
    static const std::vector<ItemKind> kinds = [] {
        std::vector<ItemKind> out;
        for (const auto& entry : kKindNames) out.push_back(entry.first);
        return out;
    }();
    return kinds;
}

// Returns references to lists built once, so callers may keep them. Order matters because the
// first tag is the default: a plain can without a tag becomes `tincan`, and `spawnCan` has to be
// asked for.
const std::vector<std::string_view>& allowedTags(ItemKind kind) {
    static const std::vector<std::string_view> plainCan{tags::kTincan, tags::kSpawnCan};
    static const std::vector<std::string_view> tincan{tags::kTincan};
    static const std::vector<std::string_view> danger{tags::kDangerCan};
    static const std::vector<std::string_view> cardboard{tags::kCardBoard};
    static const std::vector<std::string_view> target{tags::kTarget};
    static const std::vector<std::string_view> parachute{tags::kParachute};
    static const std::vector<std::string_view> untagged{tags::kUntagged};
    switch (kind) {
        case ItemKind::Can: return plainCan;
        // Red and green cans react through their own component; "tincan" lets the bottom
        // trigger still count them when another can knocks them off.
        case ItemKind::RedCan:
        case ItemKind::GreenCan: return tincan;
        case ItemKind::DangerCan: return danger;
        case ItemKind::CardBoard: return cardboard;
        case ItemKind::TargetBoard: return target;
        case ItemKind::Parachute: return parachute;
        // The boss counts through its health, never through a tag.
        case ItemKind::Stand:
        case ItemKind::ParachuteSpawner:
        case ItemKind::Boss:
        case ItemKind::Prop: return untagged;
    }
    return untagged;
}

bool isDynamic(const PlacedItem& item) {
    switch (item.kind) {
        case ItemKind::Can:
        case ItemKind::RedCan:
        case ItemKind::GreenCan:
        case ItemKind::DangerCan: return true;
        // A prop without its parameters counts as static.
        case ItemKind::Prop: return item.prop && item.prop->dynamic;
        // Cardboards are kinematic: one that fell off uncounted would leave the level unwinnable.
        default: return false;
    }
}

bool needsSupport(const PlacedItem& item) {
    switch (item.kind) {
        // Parachutes hang or drift, boards are mounted, the spawner is only a point in the air.
        case ItemKind::Parachute:
        case ItemKind::ParachuteSpawner:
        case ItemKind::TargetBoard: return false;
        // For the remaining kinds the mover decides: a can with `FloatParams` may hang in the air,
        // the same can without a mover must rest on something. This includes stands and props,
        // dynamic or not.
        default: return !item.mover.has_value();
    }
}

// Broader than `isDynamic`: stands and static props carry too. Cardboards, target boards,
// parachutes, spawners and the boss do not, so nothing may be stacked on them.
bool canCarry(const PlacedItem& item) {
    switch (item.kind) {
        case ItemKind::Stand:
        case ItemKind::Prop:
        case ItemKind::Can:
        case ItemKind::RedCan:
        case ItemKind::GreenCan:
        case ItemKind::DangerCan: return true;
        default: return false;
    }
}

bool isRound(const PlacedItem& item) {
    switch (item.kind) {
        case ItemKind::Can:
        case ItemKind::RedCan:
        case ItemKind::GreenCan:
        case ItemKind::DangerCan: return true;
        // Cylinders and spheres are round; a prop without parameters is treated like a box, for
        // which the turn about y matters.
        case ItemKind::Prop: return item.prop && item.prop->shape != PropShape::Box;
        default: return false;
    }
}

Vec3 defaultSize(ItemKind kind) {
    // Sizes are full extents, so a can is twice its radius wide and deep.
    constexpr float diameter = 2.0f * layout::kCanRadius;
    switch (kind) {
        case ItemKind::Can:
        case ItemKind::RedCan:
        case ItemKind::GreenCan:
        case ItemKind::DangerCan: return {diameter, layout::kCanHeight, diameter};
        case ItemKind::CardBoard: return fromLayout(layout::kCardBoardSize);
        case ItemKind::TargetBoard: return fromLayout(layout::kTargetBoardSize);
        case ItemKind::Parachute: return fromLayout(layout::kParachuteSize);
        case ItemKind::Boss: return fromLayout(layout::kBossSize);
        // Stands, props and spawners have no natural size; the zero vector tells the caller that
        // the file must give one.
        default: return {};
    }
}

// No default case, so a new kind can draw a compiler warning instead of quietly counting as
// nothing.
int targetsOf(const PlacedItem& item) {
    switch (item.kind) {
        case ItemKind::Can:
        case ItemKind::RedCan:
        case ItemKind::GreenCan:
        case ItemKind::TargetBoard:
        case ItemKind::Parachute:
        // The boss shows as one target on the head-up bar; its death ends the level.
        case ItemKind::Boss: return 1;
        // A cardboard is worth its `cardNo`, so one with 3 adds three targets; without parameters
        // it is worth 1, the same as the default of `CardBoardParams`.
        case ItemKind::CardBoard: return item.cardBoard ? item.cardBoard->cardNo : 1;
        // Takes the number the level counts, not the number dropped: a spawner set to drop 100
        // with `spawnerTargets` 5 adds 5.
        case ItemKind::ParachuteSpawner: return item.spawnerTargets;
        case ItemKind::Stand:
        case ItemKind::DangerCan:
        case ItemKind::Prop: return 0;
    }
    return 0;
}

// Two cans, a cardboard with `cardNo` 3, a spawner with `spawnerTargets` 5 and a danger can give 2
// + 3 + 5 + 0 = 10, the figure to hold against `cannum`. A level without items gives 0.
int countTargets(const LevelTemplate& level) {
    int total = 0;
    for (const auto& item : level.items) total += targetsOf(item);
    return total;
}

}  // namespace game::content
