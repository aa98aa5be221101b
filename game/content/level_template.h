#pragma once
// A level template as loaded from assets/levels/: its LevelConfig record and the items it places
// (stands, targets, props), each with its tag and the components the builder puts on it.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/content/level_layout.h"

namespace game::content {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

// Object tags the contact rules compare, exactly as written.
namespace tags {
inline constexpr std::string_view kTincan = "tincan";
inline constexpr std::string_view kSpawnCan = "spawnCan";
inline constexpr std::string_view kCardBoard = "CardBoard";
inline constexpr std::string_view kParachute = "parachute";
inline constexpr std::string_view kTarget = "Target";
inline constexpr std::string_view kDangerCan = "DangerCan";
inline constexpr std::string_view kBall = "Ball";
inline constexpr std::string_view kThroughItem = "ThroughItem";
inline constexpr std::string_view kUntagged = "Untagged";
}  // namespace tags

// `environmentSampleEnum`: the scenery of the modes that have none of their own.
enum class EnvironmentSample { Shipyard = 0, Factory = 1, Train = 2 };
// `particlesSampleEnum`: the weather effect.
enum class ParticlesSample { Rain = 0, Leaf = 1 };

struct LevelConfig {
    int cannum = 0;      // targets the level counts
    int numOfBalls = 3;  // balls as written; ballsGiven() is what the player gets
    Vec3 windforce;      // newtons, in the ball's own axes
    EnvironmentSample environment = EnvironmentSample::Factory;
    ParticlesSample particles = ParticlesSample::Rain;
    double timeLimit = 0.0;  // seconds to clear the level; 0: no limit (timer-mode levels have one)

    // 3 or fewer gives 4.
    int ballsGiven() const { return numOfBalls <= 3 ? 4 : numOfBalls; }
    friend bool operator==(const LevelConfig&, const LevelConfig&) = default;
};

// --- Movers: one per item at most, fields as the components name them ---------------------------
struct FloatParams {
    float Height = 0.2f;
    int Speed = 5;
    friend bool operator==(const FloatParams&, const FloatParams&) = default;
};
struct MoveingParams {
    float Width = 0.2f;
    float Speed = 5.0f;
    friend bool operator==(const MoveingParams&, const MoveingParams&) = default;
};
struct RotateAroundCustomParams {
    Vec3 target;  // level-local pivot
    friend bool operator==(const RotateAroundCustomParams&, const RotateAroundCustomParams&) = default;
};
struct RotScriptParams {
    Vec3 to;  // `_to`, degrees
    bool ok = true;
    friend bool operator==(const RotScriptParams&, const RotScriptParams&) = default;
};
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    friend bool operator==(const CurveKey&, const CurveKey&) = default;
};
struct RotatorParams {
    std::vector<CurveKey> curve;
    float speed = 1.0f;
    friend bool operator==(const RotatorParams&, const RotatorParams&) = default;
};
enum class Space { Self, World };
struct SpacedVector {
    Vec3 value;
    Space space = Space::Self;
    friend bool operator==(const SpacedVector&, const SpacedVector&) = default;
};
struct AutoMoveAndRotateAroundParams {
    Vec3 axis;  // level-local pivot
    SpacedVector moveUnitsPerSecond;
    SpacedVector rotateDegreesPerSecond;
    bool ignoreTimescale = false;
    bool starting = true;
    friend bool operator==(const AutoMoveAndRotateAroundParams&,
                           const AutoMoveAndRotateAroundParams&) = default;
};
struct GravityCustomParams {
    float speed = 0.1f;
    bool useGravity = true;
    bool check = false;
    friend bool operator==(const GravityCustomParams&, const GravityCustomParams&) = default;
};

using Mover = std::variant<FloatParams, MoveingParams, RotateAroundCustomParams, RotScriptParams,
                           RotatorParams, AutoMoveAndRotateAroundParams, GravityCustomParams>;

// Component name of the mover ("Float", "Moveing", ...).
std::string_view moverName(const Mover& mover);

// --- Timed removal ------------------------------------------------------------------------------
enum class RemovalComponent { objectAutoDestroy, Destroy, DestroyGameObject, DisableIt };
struct TimedRemoval {
    RemovalComponent component = RemovalComponent::objectAutoDestroy;
    float seconds = 0.0f;  // `timer`, `timeToDestroy`, `timeToDetroy` or `timeToDisable`
    friend bool operator==(const TimedRemoval&, const TimedRemoval&) = default;
};
std::string_view removalName(RemovalComponent component);

// --- Kind-specific components -------------------------------------------------------------------
struct CanRedObjectParams {
    float explosionForce = layout::kRedCanBlastForce;
    float explosionRadius = layout::kRedCanBlastRadius;
    friend bool operator==(const CanRedObjectParams&, const CanRedObjectParams&) = default;
};
struct CardBoardParams {
    int cardNo = 1;
    friend bool operator==(const CardBoardParams&, const CardBoardParams&) = default;
};
struct BossLevelScriptParams {
    int ballHealth = 1;
    int ballmass = 1;
    friend bool operator==(const BossLevelScriptParams&, const BossLevelScriptParams&) = default;
};
// What the spawner drops: a parachute target of this size, usually with a `GravityCustom`.
struct ParachuteTemplate {
    Vec3 size;
    std::optional<Mover> mover;
    friend bool operator==(const ParachuteTemplate&, const ParachuteTemplate&) = default;
};
struct ParachuteSpawnerParams {
    std::vector<Vec3> spawnPosition;  // level-local, at least three
    std::vector<ParachuteTemplate> parachutes;
    int numberOfTotalParachuteToBeSpawn = 100;
    friend bool operator==(const ParachuteSpawnerParams&, const ParachuteSpawnerParams&) = default;
};

enum class PropShape { Box, Cylinder, Sphere };
struct CreateOnDestroyParams {
    float requiredForce = 10.0f;
    friend bool operator==(const CreateOnDestroyParams&, const CreateOnDestroyParams&) = default;
};
struct CamBoardParams {
    friend bool operator==(const CamBoardParams&, const CamBoardParams&) = default;
};
struct ButtonHandlerParams {
    friend bool operator==(const ButtonHandlerParams&, const ButtonHandlerParams&) = default;
};
using PropComponent = std::variant<CreateOnDestroyParams, CamBoardParams, ButtonHandlerParams>;
std::string_view propComponentName(const PropComponent& component);

struct PropParams {
    PropShape shape = PropShape::Box;
    bool dynamic = false;  // knocked about by balls and cans; static props only block
    float mass = 1.0f;     // only for dynamic props
    std::optional<PropComponent> component;
    friend bool operator==(const PropParams&, const PropParams&) = default;
};

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
};

// --- Items --------------------------------------------------------------------------------------
enum class ItemKind {
    Stand,             // a box that carries things: table, shelf, pillar, plank
    Can,               // an ordinary can ("tincan", or "spawnCan": counted on touch)
    RedCan,            // `CanRedObject`: explodes when hit
    GreenCan,          // `CanGreenObject`: gives a ball back when hit
    DangerCan,         // "DangerCan": the level is lost when it falls
    CardBoard,         // `CardBoard`: counts `cardNo` targets on touch
    TargetBoard,       // "Target": counts on touch, stays up
    Parachute,         // "parachute": counts on touch
    ParachuteSpawner,  // `ParachuteSpawner`: keeps dropping parachutes
    Boss,              // `BossLevelScript`: must be hit `ballHealth` times
    Prop,              // scenery that blocks, breaks or reacts
};

struct PlacedItem {
    ItemKind kind = ItemKind::Stand;
    std::string name;  // optional, for logs and the inspector
    std::string tag;   // always set: the kind's default when the file leaves it out
    Vec3 position;     // centre, level-local metres
    Vec3 rotation;     // Euler degrees, applied z, then x, then y
    Vec3 size;         // full extents (for cans: diameter, height, diameter)
    std::optional<Color> color;
    std::optional<Mover> mover;
    std::optional<TimedRemoval> removal;

    // Set for the matching kind only.
    std::optional<CanRedObjectParams> canRed;
    std::optional<CardBoardParams> cardBoard;
    std::optional<BossLevelScriptParams> boss;
    std::optional<ParachuteSpawnerParams> spawner;
    std::optional<PropParams> prop;
    int spawnerTargets = 0;  // parachutes of a spawner the level counts

    friend bool operator==(const PlacedItem&, const PlacedItem&) = default;
};

struct LevelTemplate {
    std::string name;
    std::string note;
    LevelConfig config;
    std::vector<PlacedItem> items;

    // Same level, whatever it is called.
    bool sameContent(const LevelTemplate& other) const {
        return config == other.config && items == other.items;
    }
};

// --- Kinds --------------------------------------------------------------------------------------
// Text of the kind in the files ("stand", "redCan", ...).
std::string_view kindName(ItemKind kind);
std::optional<ItemKind> kindFromName(std::string_view name);
const std::vector<ItemKind>& allKinds();

// Tags an item of this kind may carry; the first is the default.
const std::vector<std::string_view>& allowedTags(ItemKind kind);
// Rigid bodies that physics moves (and that can fall off their stand).
bool isDynamic(const PlacedItem& item);
// Items that must rest on the floor or on something, unless a mover holds them.
bool needsSupport(const PlacedItem& item);
// Items others may rest on.
bool canCarry(const PlacedItem& item);
// Round in plan view: turning about y does not change their footprint.
bool isRound(const PlacedItem& item);
// Size used when the file gives none; zero when the kind has no default.
Vec3 defaultSize(ItemKind kind);

// How many of the level's targets this item stands for (0 for stands, props, danger cans).
int targetsOf(const PlacedItem& item);
int countTargets(const LevelTemplate& level);

}  // namespace game::content
