/*
 * Converts the JSON tree of a level list into level templates, checking keys, types and ranges on
 * the way. Problems go to a shared JsonReader and parsing carries on with defaults, so one pass
 * can report many faults. Control runs down the tree from document to level to item, and from
 * there to the records of components, movers and timed removals. The key tables at the top decide
 * what each kind of item may carry, and the same tables drive both the complaints and the reading.
 * Whether a level can be used is told by the clean flag beside it, not by the template itself.
 */
#include "game/content/level_parser.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>

namespace game::content {
namespace {

const KeyList kDocumentKeys{"levels"};
const KeyList kLevelKeys{"name", "note", "LevelConfig", "items"};
// "note" is the one level key that may be left out.
const KeyList kLevelRequired{"name", "LevelConfig", "items"};
const KeyList kConfigKeys{"cannum", "numOfBalls", "windforce", "environment", "particles", "timeLimit"};
// "windforce" and "timeLimit" are optional; without them the LevelConfig defaults stay.
const KeyList kConfigRequired{"cannum", "numOfBalls", "environment", "particles"};
// Seconds: long enough to throw a few balls, short enough to be felt.
constexpr double kMinTimeLimit = 10.0;
constexpr double kMaxTimeLimit = 600.0;
const KeyList kEnvironmentNames{"Shipyard", "Factory", "Train"};  // in enumeration order
// The position in this list is cast straight to ParticlesSample, so the order must follow that
// enumeration.
const KeyList kParticleNames{"Rain", "Leaf"};
const KeyList kCommonItemKeys{"kind", "name", "tag", "position", "rotation"};
// Everything in kAllMoverKeys except "GravityCustom", which only parachutes accept. A new mover
// has to be added to both lists as it applies, and to mover().
const KeyList kKinematicMoverKeys{"Float",     "Moveing", "RotateAroundCustom",
                                  "RotScript", "Rotator", "AutoMoveAndRotateAround"};
const KeyList kAllMoverKeys{"Float",     "Moveing", "RotateAroundCustom",     "RotScript",
                            "Rotator",   "AutoMoveAndRotateAround", "GravityCustom"};
const KeyList kRemovalKeys{"objectAutoDestroy", "Destroy", "DestroyGameObject", "DisableIt"};
const KeyList kPropComponentKeys{"CreateOnDestroy", "CamBoard", "ButtonHandler"};
// The order must match PropShape, because prop() casts the index of the chosen name.
const KeyList kPropShapeNames{"box", "cylinder", "sphere"};
// The order must match Space, for the cast in spaced().
const KeyList kSpaceNames{"Self", "World"};
// The tags of thrown objects are missing on purpose: tag() refuses those earlier with a message of
// their own.
const KeyList kKnownTags{tags::kTincan, tags::kSpawnCan,  tags::kCardBoard, tags::kParachute,
                         tags::kTarget, tags::kDangerCan, tags::kUntagged};

// Limits for each component of a size, in metres.
constexpr double kMinSize = 0.02;
constexpr double kMaxSize = 4.0;
// A coarse limit on positions, spawn points and mover vectors, either side of zero. It is much
// wider than the play box of level_layout.h, whose half width is 1.5.
constexpr double kMaxCoordinate = 10.0;
constexpr std::size_t kMaxItems = 300;
constexpr std::size_t kMaxLevels = 1000;
constexpr std::size_t kAnySize = static_cast<std::size_t>(-1);

// Joins the lists in the order given and keeps any duplicates.
KeyList joined(std::initializer_list<KeyList> lists) {
    KeyList out;
    for (const auto& list : lists) out.insert(out.end(), list.begin(), list.end());
    return out;
}

// Keys an item of this kind may carry.
const KeyList& itemKeys(ItemKind kind) {
    // These lists are built on the first call. The language makes that safe when several lists are
    // parsed on different threads at once.
    static const KeyList stand =
        joined({kCommonItemKeys, {"size", "color"}, kKinematicMoverKeys, kRemovalKeys});
    // Cans accept no mover and no timed removal.
    static const KeyList can = joined({kCommonItemKeys, {"size"}});
    static const KeyList redCan = joined({kCommonItemKeys, {"size", "CanRedObject"}});
    static const KeyList cardboard =
        joined({kCommonItemKeys, {"size", "CardBoard"}, kKinematicMoverKeys});
    static const KeyList board = joined({kCommonItemKeys, {"size"}, kKinematicMoverKeys});
    static const KeyList parachute = joined({kCommonItemKeys, {"size"}, kAllMoverKeys});
    // A spawner has no size of its own; the parachutes it creates carry theirs.
    static const KeyList spawner = joined({kCommonItemKeys, {"ParachuteSpawner", "targets"}});
    static const KeyList boss =
        joined({kCommonItemKeys, {"size", "BossLevelScript"}, kKinematicMoverKeys});
    static const KeyList prop =
        joined({kCommonItemKeys, {"size", "color", "shape", "dynamic", "mass"}, kPropComponentKeys,
                kKinematicMoverKeys, kRemovalKeys});
    switch (kind) {
        case ItemKind::Stand: return stand;
        case ItemKind::Can:
        case ItemKind::GreenCan:
        case ItemKind::DangerCan: return can;
        case ItemKind::RedCan: return redCan;
        case ItemKind::CardBoard: return cardboard;
        case ItemKind::TargetBoard: return board;
        case ItemKind::Parachute: return parachute;
        case ItemKind::ParachuteSpawner: return spawner;
        case ItemKind::Boss: return boss;
        case ItemKind::Prop: return prop;
    }
    // Reached only by a value that none of the cases names.
    return can;
}

// Leaves out whatever has a fallback. Stands and props must state a size, while the other kinds
// that accept one start from defaultSize().
const KeyList& requiredItemKeys(ItemKind kind) {
    static const KeyList sized{"kind", "position", "size"};
    static const KeyList placed{"kind", "position"};
    static const KeyList cardboard{"kind", "position", "CardBoard"};
    static const KeyList spawner{"kind", "position", "ParachuteSpawner", "targets"};
    static const KeyList boss{"kind", "position", "BossLevelScript"};
    switch (kind) {
        case ItemKind::Stand:
        case ItemKind::Prop: return sized;
        case ItemKind::CardBoard: return cardboard;
        case ItemKind::ParachuteSpawner: return spawner;
        case ItemKind::Boss: return boss;
        default: return placed;
    }
}

// Every key some item may carry: a key from this list on the wrong kind is misplaced, not
// misspelt.
const KeyList& everyItemKey() {
    // Collected from itemKeys(), so a key added to a kind there is known here without a second
    // edit.
    static const KeyList keys = [] {
        KeyList out;
        for (auto kind : allKinds()) {
            for (auto key : itemKeys(kind)) {
                if (std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
            }
        }
        return out;
    }();
    return keys;
}

// Keeps the order of allKinds(), which lets item() turn the index of the chosen name back into a
// kind.
KeyList kindNames() {
    KeyList out;
    for (auto kind : allKinds()) out.push_back(kindName(kind));
    return out;
}

std::string an(ItemKind kind) { return "a \"" + std::string(kindName(kind)) + "\""; }

// The one key of `keys` present in `object`; a complaint when there are several.
std::optional<std::string> singleKeyOf(const Json& object, const std::string& place,
                                       const KeyList& keys, std::string_view what,
                                       JsonReader& reader) {
    // The first match in the object's own order wins and each further one is reported. An item
    // with both "Float" and "Rotator" therefore gets one mover and one error, and the second
    // record is never read.
    std::optional<std::string> found;
    for (const auto& [key, value] : object.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        if (found) {
            reader.fail(memberPlace(place, key), "an item carries one " + std::string(what) +
                                                     " at most; it already has \"" + *found +
                                                     "\"");
            continue;
        }
        found = key;
    }
    return found;
}

// Holds only a reference to the reader, which must outlive it. Most methods return an empty
// optional after reporting a fault, and the caller then keeps its default or drops the larger
// record.
class LevelParser {
public:
    explicit LevelParser(JsonReader& reader) : reader_(reader) {}

    ParsedLevels document(const Json& root) {
        ParsedLevels out;
        // A complaint about keys does not end the parse: as long as "levels" is there, its content
        // is checked as well. The early return protects the at() below, which throws on a missing
        // key.
        if (!reader_.object(root, "", kDocumentKeys, kDocumentKeys, "a level list")) {
            if (!root.is_object() || !root.contains("levels")) return out;
        }
        const Json& levels = root.at("levels");
        const std::string place = "/levels";
        if (!levels.is_array()) {
            reader_.fail(place, "expected an array of levels, got " + describeValue(levels));
            return out;
        }
        // Asked before the general size check so that the message can give the reason.
        if (levels.empty()) {
            reader_.fail(place, "a list needs at least one level: the level number is taken "
                                "modulo its length");
            return out;
        }
        if (!reader_.array(levels, place, 1, kMaxLevels)) return out;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // Comparing counts tells whether this level added an error, whatever was reported
            // earlier. If level 0 raises the count from 0 to 1 it is not clean, while level 1
            // starts at 1, stays there and is.
            const std::size_t before = reader_.errorCount();
            out.levels.push_back(level(levels[i], elementPlace(place, i)));
            // Pushed together with the level, so both vectors keep the same length and index.
            out.clean.push_back(reader_.errorCount() == before);
        }
        return out;
    }

private:
    LevelTemplate level(const Json& value, const std::string& place) {
        LevelTemplate out;
        // Missing or unknown keys are reported and the rest is still read; only a value that is no
        // object ends it here. The same pattern returns in the methods below.
        if (!reader_.object(value, place, kLevelKeys, kLevelRequired, "a level")) {
            if (!value.is_object()) return out;
        }
        if (auto it = value.find("name"); it != value.end()) {
            if (auto name = reader_.text(*it, memberPlace(place, "name"))) {
                if (name->empty()) {
                    reader_.fail(memberPlace(place, "name"), "a level needs a non-empty name");
                }
                out.name = *name;
            }
        }
        if (auto it = value.find("note"); it != value.end()) {
            if (auto note = reader_.text(*it, memberPlace(place, "note"))) out.note = *note;
        }
        if (auto it = value.find("LevelConfig"); it != value.end()) {
            out.config = config(*it, memberPlace(place, "LevelConfig"));
        }
        if (auto it = value.find("items"); it != value.end()) {
            const std::string itemsPlace = memberPlace(place, "items");
            // With no items or more than kMaxItems the array is reported and none of it is read.
            if (reader_.array(*it, itemsPlace, 1, kMaxItems)) {
                for (std::size_t k = 0; k < it->size(); ++k) {
                    // A faulty item still takes its slot, so the index in items equals the index
                    // in the file.
                    out.items.push_back(item((*it)[k], elementPlace(itemsPlace, k)));
                }
            }
        }
        return out;
    }

    LevelConfig config(const Json& value, const std::string& place) {
        LevelConfig out;
        if (!reader_.object(value, place, kConfigKeys, kConfigRequired, "LevelConfig")) {
            if (!value.is_object()) return out;
        }
        if (auto it = value.find("cannum"); it != value.end()) {
            if (auto v = reader_.integer(*it, memberPlace(place, "cannum"), 1, 200)) out.cannum = *v;
        }
        if (auto it = value.find("numOfBalls"); it != value.end()) {
            if (auto v = reader_.integer(*it, memberPlace(place, "numOfBalls"), 1, 50)) {
                out.numOfBalls = *v;
                // Only a warning: the number is stored as written, and the designer learns that it
                // will not be what the player gets.
                if (*v <= 3) {
                    reader_.warn(memberPlace(place, "numOfBalls"),
                                 std::to_string(*v) + " balls: 3 or fewer always gives 4");
                }
            }
        }
        if (auto it = value.find("windforce"); it != value.end()) {
            // Each component lies between -1 and 1.
            if (auto v = reader_.vec3(*it, memberPlace(place, "windforce"), -1.0, 1.0)) {
                out.windforce = *v;
            }
        }
        if (auto it = value.find("timeLimit"); it != value.end()) {
            if (auto v = reader_.number(*it, memberPlace(place, "timeLimit"), kMinTimeLimit, kMaxTimeLimit)) {
                out.timeLimit = *v;
            }
        }
        if (auto it = value.find("environment"); it != value.end()) {
            if (auto v = reader_.choice(*it, memberPlace(place, "environment"), kEnvironmentNames)) {
                // The index from choice() is the enumeration value: "Shipyard" is 0, "Factory" 1
                // and "Train" 2.
                out.environment = static_cast<EnvironmentSample>(*v);
            }
        }
        if (auto it = value.find("particles"); it != value.end()) {
            if (auto v = reader_.choice(*it, memberPlace(place, "particles"), kParticleNames)) {
                out.particles = static_cast<ParticlesSample>(*v);
            }
        }
        return out;
    }

    // Reads the kind first, then the simple keys in one loop, and last the parts that depend on
    // several keys: prop, mover and timed removal.
    PlacedItem item(const Json& value, const std::string& place) {
        PlacedItem out;
        if (!value.is_object()) {
            reader_.fail(place, "expected an item object, got " + describeValue(value));
            return out;
        }
        auto kindIt = value.find("kind");
        if (kindIt == value.end()) {
            reader_.fail(place, "missing required key \"kind\" (one of " +
                                    quotedList(kindNames()) + ")");
            return out;
        }
        auto kindIndex = reader_.choice(*kindIt, memberPlace(place, "kind"), kindNames());
        // Without a kind there is no telling which keys are allowed, so nothing more of the item
        // is read.
        if (!kindIndex) return out;
        out.kind = allKinds()[*kindIndex];
        // The result is ignored on purpose: the faults are already recorded, and the members that
        // are present can still be checked. everyItemKey() lets the reader tell a misplaced key
        // from a misspelt one.
        reader_.object(value, place, itemKeys(out.kind), requiredItemKeys(out.kind), an(out.kind),
                       everyItemKey());

        // Set before the loop so that "size" and "tag" in the file replace them. The first allowed
        // tag of a kind is its default, so the order of allowedTags() matters.
        out.size = defaultSize(out.kind);
        out.tag = std::string(allowedTags(out.kind).front());
        // Keys without a branch here are either read further down, such as the movers, or were
        // already reported above.
        for (const auto& [key, member] : value.items()) {
            const std::string at = memberPlace(place, key);
            if (key == "name") {
                if (auto v = reader_.text(member, at)) out.name = *v;
            } else if (key == "tag") {
                if (auto v = tag(member, at, out.kind)) out.tag = *v;
            } else if (key == "position") {
                if (auto v = reader_.vec3(member, at, -kMaxCoordinate, kMaxCoordinate)) {
                    out.position = *v;
                }
            } else if (key == "rotation") {
                if (auto v = reader_.vec3(member, at, -360.0, 360.0)) out.rotation = *v;
            } else if (key == "size") {
                if (auto v = reader_.vec3(member, at, kMinSize, kMaxSize)) out.size = *v;
            } else if (key == "color") {
                out.color = color(member, at);
            } else if (key == "CanRedObject") {
                out.canRed = canRed(member, at);
            } else if (key == "CardBoard") {
                out.cardBoard = cardBoard(member, at);
            } else if (key == "BossLevelScript") {
                out.boss = boss(member, at);
            } else if (key == "ParachuteSpawner") {
                out.spawner = spawner(member, at);
            } else if (key == "targets") {
                if (auto v = reader_.integer(member, at, 1, 100)) out.spawnerTargets = *v;
            }
        }
        // Leaves every red can with blast settings, also when its record is absent or was refused.
        if (out.kind == ItemKind::RedCan && !out.canRed) out.canRed = CanRedObjectParams{};
        // Takes the whole item, since "shape", "dynamic" and "mass" lie directly in it rather than
        // in a record. It has to come before the mover, which looks at the dynamic flag.
        if (out.kind == ItemKind::Prop) out.prop = prop(value, place);

        // Only the movers this kind allows are looked for. "GravityCustom" on a stand was already
        // reported as a key, and reading it too would give a second complaint and a mover the
        // stand may not have.
        const KeyList& allowed = itemKeys(out.kind);
        KeyList movers;
        for (auto key : kAllMoverKeys) {
            if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) movers.push_back(key);
        }
        if (const auto key = singleKeyOf(value, place, movers, "mover", reader_)) {
            out.mover = mover(*key, value.at(*key), memberPlace(place, *key));
            // Two owners of one position would fight: physics moves a dynamic body, and a mover
            // would set its path as well.
            if (out.prop && out.prop->dynamic) {
                reader_.fail(memberPlace(place, *key),
                             "a dynamic prop is moved by physics and cannot carry a mover");
            }
        }
        KeyList removals;
        for (auto key : kRemovalKeys) {
            if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) {
                removals.push_back(key);
            }
        }
        if (const auto key =
                singleKeyOf(value, place, removals, "timed removal", reader_)) {
            out.removal = removal(*key, value.at(*key), memberPlace(place, *key));
        }
        return out;
    }

    // The checks run from the most specific message to the most general rule: tags of thrown
    // objects, then unknown tags with a suggestion, then tags that exist but do not suit this
    // kind.
    std::optional<std::string> tag(const Json& value, const std::string& place, ItemKind kind) {
        auto text = reader_.text(value, place);
        if (!text) return std::nullopt;
        if (*text == tags::kBall || *text == tags::kThroughItem) {
            reader_.fail(place, "\"" + *text + "\" is the tag of thrown objects, not of level items");
            return std::nullopt;
        }
        if (std::find(kKnownTags.begin(), kKnownTags.end(), *text) == kKnownTags.end()) {
            std::string problem = "unknown tag \"" + *text + "\"";
            if (auto near = closestKey(*text, kKnownTags)) {
                problem += " (did you mean \"" + std::string(*near) + "\"?)";
            }
            reader_.fail(place, problem + "; tags: " + quotedList(kKnownTags));
            return std::nullopt;
        }
        const auto& allowed = allowedTags(kind);
        if (std::find(allowed.begin(), allowed.end(), *text) == allowed.end()) {
            reader_.fail(place, an(kind) + " cannot be tagged \"" + *text + "\"; it takes " +
                                    quotedList(allowed));
            return std::nullopt;
        }
        return text;
    }

    std::optional<Color> color(const Json& value, const std::string& place) {
        auto text = reader_.text(value, place);
        if (!text) return std::nullopt;
        // Checked in full before converting, because std::stoi throws on text without digits and
        // stops quietly at the first bad character.
        const bool shaped = text->size() == 7 && (*text)[0] == '#' &&
                            std::all_of(text->begin() + 1, text->end(), [](char c) {
                                // The cast matters: passing a negative char to isxdigit is
                                // undefined, and bytes outside ASCII can be negative.
                                return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                            });
        if (!shaped) {
            reader_.fail(place, "expected a colour like \"#a0c4ff\", got \"" + *text + "\"");
            return std::nullopt;
        }
        auto channel = [&](std::size_t at) {
            // Two hex digits become a share of 255. "#a0c4ff" gives 160, 196 and 255, so about
            // 0.63, 0.77 and 1.0.
            return static_cast<float>(std::stoi(text->substr(at, 2), nullptr, 16)) / 255.0f;
        };
        return Color{channel(1), channel(3), channel(5)};
    }

    // Both keys are optional and fall back to the defaults of CanRedObjectParams. If either value
    // is refused the whole record is dropped, and item() puts the default one in its place.
    std::optional<CanRedObjectParams> canRed(const Json& value, const std::string& place) {
        if (!reader_.object(value, place, {"explosionForce", "explosionRadius"}, {},
                            "CanRedObject")) {
            if (!value.is_object()) return std::nullopt;
        }
        CanRedObjectParams out;
        auto force = reader_.numberOr(value, place, "explosionForce", 0.1, 20.0, out.explosionForce);
        auto radius =
            reader_.numberOr(value, place, "explosionRadius", 0.1, 3.0, out.explosionRadius);
        if (!force || !radius) return std::nullopt;
        out.explosionForce = static_cast<float>(*force);
        out.explosionRadius = static_cast<float>(*radius);
        return out;
    }

    std::optional<CardBoardParams> cardBoard(const Json& value, const std::string& place) {
        if (!reader_.object(value, place, {"cardNo"}, {"cardNo"}, "CardBoard")) {
            // An unknown key beside "cardNo" is reported but does not stop the reading; without
            // "cardNo" the at() below would throw.
            if (!value.is_object() || !value.contains("cardNo")) return std::nullopt;
        }
        auto cardNo = reader_.integer(value.at("cardNo"), memberPlace(place, "cardNo"), 1, 10);
        if (!cardNo) return std::nullopt;
        return CardBoardParams{*cardNo};
    }

    std::optional<BossLevelScriptParams> boss(const Json& value, const std::string& place) {
        if (!reader_.object(value, place, {"ballHealth", "ballmass"}, {"ballHealth"},
                            "BossLevelScript")) {
            if (!value.is_object() || !value.contains("ballHealth")) return std::nullopt;
        }
        auto health =
            reader_.integer(value.at("ballHealth"), memberPlace(place, "ballHealth"), 1, 50);
        // Whole numbers from 0 to 100, and 1 when the key is absent.
        auto mass = reader_.integerOr(value, place, "ballmass", 0, 100, 1);
        if (!health || !mass) return std::nullopt;
        return BossLevelScriptParams{*health, *mass};
    }

    // Gives a spawner only if every point and parachute listed was good. A missing array is not
    // noticed by the flag here; the object check above covers it through its required keys.
    std::optional<ParachuteSpawnerParams> spawner(const Json& value, const std::string& place) {
        const KeyList keys{"spawnPosition", "parachutes", "numberOfTotalParachuteToBeSpawn"};
        if (!reader_.object(value, place, keys, {"spawnPosition", "parachutes"},
                            "ParachuteSpawner")) {
            if (!value.is_object()) return std::nullopt;
        }
        ParachuteSpawnerParams out;
        bool good = true;
        if (auto it = value.find("spawnPosition"); it != value.end()) {
            const std::string at = memberPlace(place, "spawnPosition");
            // It cycles through the first three points.
            if (reader_.array(*it, at, 3, 16)) {
                for (std::size_t i = 0; i < it->size(); ++i) {
                    auto point = reader_.vec3((*it)[i], elementPlace(at, i), -kMaxCoordinate,
                                              kMaxCoordinate);
                    if (point) out.spawnPosition.push_back(*point);
                    // Clears the flag but lets the loop go on, so each bad point in the array is
                    // reported.
                    good = good && point.has_value();
                }
            } else {
                good = false;
            }
        }
        if (auto it = value.find("parachutes"); it != value.end()) {
            const std::string at = memberPlace(place, "parachutes");
            if (reader_.array(*it, at, 1, 8)) {
                for (std::size_t i = 0; i < it->size(); ++i) {
                    auto parachute = spawnedParachute((*it)[i], elementPlace(at, i));
                    if (parachute) out.parachutes.push_back(*parachute);
                    good = good && parachute.has_value();
                }
            } else {
                good = false;
            }
        }
        auto total = reader_.integerOr(value, place, "numberOfTotalParachuteToBeSpawn", 1, 1000,
                                       out.numberOfTotalParachuteToBeSpawn);
        if (!total || !good) return std::nullopt;
        out.numberOfTotalParachuteToBeSpawn = *total;
        return out;
    }

    // A spawned parachute has no name, tag or position in the file, only a size and a mover, both
    // optional. A bad size discards it; a bad mover leaves it without one, with the error
    // recorded.
    std::optional<ParachuteTemplate> spawnedParachute(const Json& value, const std::string& place) {
        const KeyList keys = joined({{"size"}, kAllMoverKeys});
        if (!reader_.object(value, place, keys, {}, "a spawned parachute")) {
            if (!value.is_object()) return std::nullopt;
        }
        ParachuteTemplate out;
        out.size = defaultSize(ItemKind::Parachute);
        if (auto it = value.find("size"); it != value.end()) {
            auto size = reader_.vec3(*it, memberPlace(place, "size"), kMinSize, kMaxSize);
            if (!size) return std::nullopt;
            out.size = *size;
        }
        if (const auto key = singleKeyOf(value, place, kAllMoverKeys, "mover", reader_)) {
            out.mover = mover(*key, value.at(*key), memberPlace(place, *key));
        }
        return out;
    }

    // Always returns a value, so item() can rely on a prop having its parameters; refused members
    // leave their defaults.
    std::optional<PropParams> prop(const Json& value, const std::string& place) {
        PropParams out;
        if (auto it = value.find("shape"); it != value.end()) {
            if (auto v = reader_.choice(*it, memberPlace(place, "shape"), kPropShapeNames)) {
                out.shape = static_cast<PropShape>(*v);
            }
        }
        // Must be read before "mass", which is accepted only on a dynamic prop.
        if (auto v = reader_.booleanOr(value, place, "dynamic", false)) out.dynamic = *v;
        if (auto it = value.find("mass"); it != value.end()) {
            if (auto v = reader_.number(*it, memberPlace(place, "mass"), 0.05, 50.0)) {
                out.mass = static_cast<float>(*v);
            }
            if (!out.dynamic) {
                reader_.fail(memberPlace(place, "mass"),
                             "only a dynamic prop has a mass (add \"dynamic\": true)");
            }
        }
        if (const auto key =
                singleKeyOf(value, place, kPropComponentKeys, "prop component", reader_)) {
            const Json& record = value.at(*key);
            const std::string at = memberPlace(place, *key);
            if (*key == "CreateOnDestroy") {
                if (reader_.object(record, at, {"requiredForce"}, {}, "CreateOnDestroy")) {
                    if (auto v = reader_.numberOr(record, at, "requiredForce", 0.1, 100.0, 10.0)) {
                        // Without "requiredForce" the component gets 10.
                        out.component = CreateOnDestroyParams{static_cast<float>(*v)};
                    }
                }
            } else if (reader_.object(record, at, {}, {}, *key)) {
                // These two take no settings: their record must be an object, and no key is
                // allowed in it.
                out.component = *key == "CamBoard" ? PropComponent{CamBoardParams{}}
                                                   : PropComponent{ButtonHandlerParams{}};
            }
        }
        return out;
    }

    std::optional<TimedRemoval> removal(const std::string& key, const Json& value,
                                        const std::string& place) {
        // The position in this table becomes the RemovalComponent, so the rows must follow that
        // enumeration. The field names are matched letter for letter as spelt here, and changing
        // one would refuse files that use it.
        static const std::vector<std::pair<std::string_view, std::string_view>> fields{
            {"objectAutoDestroy", "timer"},
            {"Destroy", "timeToDestroy"},
            {"DestroyGameObject", "timeToDetroy"},
            {"DisableIt", "timeToDisable"}};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].first != key) continue;
            const std::string_view field = fields[i].second;
            if (!reader_.object(value, place, {field}, {field}, key)) {
                if (!value.is_object() || !value.contains(std::string(field))) return std::nullopt;
            }
            auto seconds = reader_.number(value.at(std::string(field)), memberPlace(place, field),
                                          0.1, 600.0);
            if (!seconds) return std::nullopt;
            // The row number is the component: "Destroy" stands in row 1 and is cast from 1.
            return TimedRemoval{static_cast<RemovalComponent>(i), static_cast<float>(*seconds)};
        }
        return std::nullopt;
    }

    // Picks the reader for a mover key. A name in kAllMoverKeys without a branch here would pass
    // the key check and then yield no mover and no error.
    std::optional<Mover> mover(const std::string& key, const Json& value, const std::string& place) {
        if (key == "Float") return floatMover(value, place);
        if (key == "Moveing") return moveingMover(value, place);
        if (key == "RotateAroundCustom") return rotateAround(value, place);
        if (key == "RotScript") return rotScript(value, place);
        if (key == "Rotator") return rotator(value, place);
        if (key == "AutoMoveAndRotateAround") return autoMove(value, place);
        if (key == "GravityCustom") return gravity(value, place);
        return std::nullopt;
    }

    // "Speed" has to be a whole number here, unlike in "Moveing". Absent keys take the defaults of
    // FloatParams.
    std::optional<Mover> floatMover(const Json& value, const std::string& place) {
        if (!reader_.object(value, place, {"Height", "Speed"}, {}, "Float")) {
            if (!value.is_object()) return std::nullopt;
        }
        FloatParams out;
        auto height = reader_.numberOr(value, place, "Height", 0.01, 2.0, out.Height);
        auto speed = reader_.integerOr(value, place, "Speed", 1, 20, out.Speed);
        if (!height || !speed) return std::nullopt;
        return FloatParams{static_cast<float>(*height), *speed};
    }

    std::optional<Mover> moveingMover(const Json& value, const std::string& place) {
        if (!reader_.object(value, place, {"Width", "Speed"}, {}, "Moveing")) {
            if (!value.is_object()) return std::nullopt;
        }
        MoveingParams out;
        auto width = reader_.numberOr(value, place, "Width", 0.01, 3.0, out.Width);
        auto speed = reader_.numberOr(value, place, "Speed", 0.01, 20.0, out.Speed);
        if (!width || !speed) return std::nullopt;
        return MoveingParams{static_cast<float>(*width), static_cast<float>(*speed)};
    }

    std::optional<Mover> rotateAround(const Json& value, const std::string& place) {
        if (!reader_.object(value, place, {"target"}, {"target"}, "RotateAroundCustom")) {
            if (!value.is_object() || !value.contains("target")) return std::nullopt;
        }
        auto target = reader_.vec3(value.at("target"), memberPlace(place, "target"),
                                   -kMaxCoordinate, kMaxCoordinate);
        // The target is all this mover has, so without a good one there is no mover.
        if (!target) return std::nullopt;
        return RotateAroundCustomParams{*target};
    }

    std::optional<Mover> rotScript(const Json& value, const std::string& place) {
        if (!reader_.object(value, place, {"_to", "ok"}, {"_to"}, "RotScript")) {
            if (!value.is_object() || !value.contains("_to")) return std::nullopt;
        }
        // Components run from 0 to 360, so a turn the other way cannot be written as a negative
        // angle.
        auto to = reader_.vec3(value.at("_to"), memberPlace(place, "_to"), 0.0, 360.0);
        auto ok = reader_.booleanOr(value, place, "ok", true);
        if (!to || !ok) return std::nullopt;
        return RotScriptParams{*to, *ok};
    }

    std::optional<Mover> rotator(const Json& value, const std::string& place) {
        if (!reader_.object(value, place, {"curve", "speed"}, {"curve", "speed"}, "Rotator")) {
            if (!value.is_object() || !value.contains("curve") || !value.contains("speed")) {
                return std::nullopt;
            }
        }
        RotatorParams out;
        const std::string curvePlace = memberPlace(place, "curve");
        const Json& curve = value.at("curve");
        if (!reader_.array(curve, curvePlace, 1, 64)) return std::nullopt;
        bool good = true;
        // A refused key is not stored, so the next one is measured against the last good key. With
        // times 0, 2, 1, 3 the 1 is reported and the 3 is then compared with 2, which avoids a
        // chain of follow-on errors.
        for (std::size_t i = 0; i < curve.size(); ++i) {
            const std::string at = elementPlace(curvePlace, i);
            if (!curve[i].is_array() || curve[i].size() != 2) {
                reader_.fail(at, "expected a key [time, value], got " + describeValue(curve[i]));
                good = false;
                continue;
            }
            auto time = reader_.number(curve[i][0], elementPlace(at, 0), 0.0, 3600.0);
            auto v = reader_.number(curve[i][1], elementPlace(at, 1), -10.0, 10.0);
            if (!time || !v) {
                good = false;
                continue;
            }
            if (!out.curve.empty() && *time <= out.curve.back().time) {
                reader_.fail(elementPlace(at, 0), "curve times must rise: " + formatNumber(*time) +
                                                      " comes after " +
                                                      formatNumber(out.curve.back().time));
                good = false;
                continue;
            }
            out.curve.push_back({static_cast<float>(*time), static_cast<float>(*v)});
        }
        // Read even when the curve had faults, so both are reported; a negative speed is allowed.
        auto speed = reader_.number(value.at("speed"), memberPlace(place, "speed"), -50.0, 50.0);
        if (!speed || !good) return std::nullopt;
        out.speed = static_cast<float>(*speed);
        return out;
    }

    // Reads a vector with an optional frame of reference. The limit applies to each component in
    // both directions, and "what" names the record in messages. Without "space" the default of
    // SpacedVector holds.
    std::optional<SpacedVector> spaced(const Json& value, const std::string& place,
                                       std::string_view what, double limit) {
        if (!reader_.object(value, place, {"value", "space"}, {"value"}, what)) {
            if (!value.is_object() || !value.contains("value")) return std::nullopt;
        }
        SpacedVector out;
        auto v = reader_.vec3(value.at("value"), memberPlace(place, "value"), -limit, limit);
        if (!v) return std::nullopt;
        out.value = *v;
        if (auto it = value.find("space"); it != value.end()) {
            auto space = reader_.choice(*it, memberPlace(place, "space"), kSpaceNames);
            if (!space) return std::nullopt;
            out.space = static_cast<Space>(*space);
        }
        return out;
    }

    std::optional<Mover> autoMove(const Json& value, const std::string& place) {
        const KeyList keys{"axis", "moveUnitsPerSecond", "rotateDegreesPerSecond",
                           "ignoreTimescale", "starting"};
        if (!reader_.object(value, place, keys, {"axis", "rotateDegreesPerSecond"},
                            "AutoMoveAndRotateAround")) {
            if (!value.is_object() || !value.contains("axis") ||
                !value.contains("rotateDegreesPerSecond")) {
                return std::nullopt;
            }
        }
        AutoMoveAndRotateAroundParams out;
        auto axis =
            reader_.vec3(value.at("axis"), memberPlace(place, "axis"), -kMaxCoordinate, kMaxCoordinate);
        // It never turns back on its own: anything faster drifts out of the picture in a minute.
        std::optional<SpacedVector> move = SpacedVector{};
        // The optional starts filled with no movement, so an absent key passes the test below
        // while a refused one empties it. At 0.02 a second an item moves at most 1.2 along an axis
        // in a minute, less than the half width of 1.5.
        if (auto it = value.find("moveUnitsPerSecond"); it != value.end()) {
            move = spaced(*it, memberPlace(place, "moveUnitsPerSecond"), "moveUnitsPerSecond", 0.02);
        }
        auto turn = spaced(value.at("rotateDegreesPerSecond"),
                           memberPlace(place, "rotateDegreesPerSecond"), "rotateDegreesPerSecond",
                           360.0);
        auto ignore = reader_.booleanOr(value, place, "ignoreTimescale", false);
        auto starting = reader_.booleanOr(value, place, "starting", true);
        // Tested only after all five were read, so that each bad one has been reported.
        if (!axis || !move || !turn || !ignore || !starting) return std::nullopt;
        // A zero vector has no direction and so gives no axis to turn about.
        if (turn->value == Vec3{}) {
            reader_.fail(memberPlace(memberPlace(place, "rotateDegreesPerSecond"), "value"),
                         "needs a direction to turn about, not [0, 0, 0]");
            return std::nullopt;
        }
        out.axis = *axis;
        out.moveUnitsPerSecond = *move;
        out.rotateDegreesPerSecond = *turn;
        out.ignoreTimescale = *ignore;
        out.starting = *starting;
        return out;
    }

    std::optional<Mover> gravity(const Json& value, const std::string& place) {
        if (!reader_.object(value, place, {"speed", "useGravity", "check"}, {"speed"},
                            "GravityCustom")) {
            if (!value.is_object() || !value.contains("speed")) return std::nullopt;
        }
        // Never negative. "speed" is the only required key; "useGravity" is true and "check" false
        // when left out.
        auto speed = reader_.number(value.at("speed"), memberPlace(place, "speed"), 0.0, 5.0);
        auto use = reader_.booleanOr(value, place, "useGravity", true);
        auto check = reader_.booleanOr(value, place, "check", false);
        if (!speed || !use || !check) return std::nullopt;
        return GravityCustomParams{static_cast<float>(*speed), *use, *check};
    }

    JsonReader& reader_;
};

}  // namespace

// The reader may already hold errors, such as repeated keys found by the caller; they do not
// affect the clean flags, which compare counts level by level.
ParsedLevels parseLevelDocument(const Json& root, JsonReader& reader) {
    return LevelParser(reader).document(root);
}

}  // namespace game::content
