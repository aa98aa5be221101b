/*
 * Turns a level template into a tree of game objects under one root. BuildLevelObject runs a
 * short-lived Builder, which makes an inactive root, copies the level's numbers onto it, builds
 * the items one by one and then switches the root on. An item gets its place, look, collider,
 * body, kind components, mover and timed removal in that order; a parachute spawner takes its own
 * path, which comes back to the item path for the parachutes it will drop. The free functions
 * choose looks and shapes from the item data alone, and the Builder keeps the materials made so
 * far so that equal looks share one.
 */
#include "game/play/level/level_object_builder.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/mesh_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/content/level_layout.h"
#include "game/core/sound_names.h"
#include "game/play/contacts/button_handler.h"
#include "game/play/contacts/cam_board.h"
#include "game/play/contacts/can_green_object.h"
#include "game/play/contacts/can_red_object.h"
#include "game/play/contacts/card_board.h"
#include "game/play/contacts/create_on_destroy.h"
#include "game/play/level/level_config.h"
#include "game/play/level_timer.h"
#include "game/play/obstacles/auto_move_and_rotate_around.h"
#include "game/play/obstacles/boss_level_script.h"
#include "game/play/obstacles/destroy.h"
#include "game/play/obstacles/destroy_game_object.h"
#include "game/play/obstacles/disable_it.h"
#include "game/play/obstacles/float.h"
#include "game/play/obstacles/gravity_custom.h"
#include "game/play/obstacles/moveing.h"
#include "game/play/obstacles/object_auto_destroy.h"
#include "game/play/obstacles/parachute_spawner.h"
#include "game/play/obstacles/rest_after_settling.h"
#include "game/play/obstacles/rest_on_landing.h"
#include "game/play/obstacles/rot_script.h"
#include "game/play/obstacles/rotate_around_custom.h"
#include "game/play/obstacles/rotator.h"

namespace game::play {
namespace {

namespace content = game::content;
namespace layout = content::layout;
using content::ItemKind;
using content::PlacedItem;
using glm::vec3;
using glm::vec4;

vec3 toVec(const content::Vec3& v) { return {v.x, v.y, v.z}; }
vec3 toVec(const layout::Point& p) { return {p.x, p.y, p.z}; }
// Alpha is fixed at 1, so a colour taken from the template is opaque.
vec4 toColour(const content::Color& c) { return {c.r, c.g, c.b, 1.0f}; }

// The looks of the level's things; a level shares one material per look.
struct Look {
    vec4 colour{1.0f};
    engine::TextureDesc texture;
    float gloss = 0.25f;
    // This comparison decides which items share a material. A field added to Look has to be
    // compared here too, or two things that differ only in that field would end up with the same
    // material.
    bool operator==(const Look& o) const { return colour == o.colour && texture == o.texture && gloss == o.gloss; }
};

// The can's colour goes into the label's ground, not into Look::colour, which lookOf leaves white
// for cans. Ink is white unless given, so a light ground such as the yellow DANGER one passes a
// dark ink.
engine::TextureDesc canLabel(vec4 ground, const char* text, vec4 ink = {1, 1, 1, 1}) {
    engine::TextureDesc t;
    t.kind = engine::TextureKind::Label;
    t.primary = ground;
    t.secondary = {0.80f, 0.82f, 0.85f, 1.0f};  // the tin rims
    t.accent = ink;
    t.label = text;
    return t;
}

// The boss is a block, not a can: a label wrapped round it would show its word twice a face.
engine::TextureDesc bossSign() {
    engine::TextureDesc t;
    t.kind = engine::TextureKind::Sign;
    t.primary = {0.45f, 0.15f, 0.65f, 1.0f};
    t.secondary = {0.20f, 0.05f, 0.30f, 1.0f};
    t.accent = {1.0f, 1.0f, 1.0f, 1.0f};
    t.repeat = 1;
    t.label = "BOSS";
    return t;
}

// Fields not set here, such as the axis, keep their defaults; surfaceLook sets the axis on the
// result afterwards.
engine::TextureDesc pattern(engine::TextureKind kind, vec4 a, vec4 b, int repeat, std::uint32_t seed = 1) {
    engine::TextureDesc t;
    t.kind = kind;
    t.primary = a;
    t.secondary = b;
    t.repeat = repeat;
    t.seed = seed;
    return t;
}

// Stands and props are made of what their scenery is made of: riveted steel in the factory,
// boards on the quay and the beach, planed wood on the train. The textures are neutral, so the
// item's own colour tints them (and a hit can still recolour a prop).
struct Surface {
    engine::TextureKind kind = engine::TextureKind::None;
    int repeat = 4;
    engine::PatternAxis axis = engine::PatternAxis::Vertical;
    float gloss = 0.2f;
};

// Stands are settled first, by environment alone; whatever is left is judged as a prop, by shape
// and then by factory or not. A cylinder prop in the factory gives Plate with 6 repeats and gloss
// 0.45, while the same prop on the train gives horizontal Planks with gloss 0.1.
Surface surfaceOf(content::EnvironmentSample environment, const PlacedItem& item) {
    using engine::TextureKind;
    using Env = content::EnvironmentSample;
    const bool factory = environment == Env::Factory;
    if (item.kind == ItemKind::Stand) {
        if (factory) return {TextureKind::Plate, 4, engine::PatternAxis::Vertical, 0.45f};
        if (environment == Env::Train) return {TextureKind::Grain, 3, engine::PatternAxis::Vertical, 0.15f};
        return {TextureKind::Planks, 4, engine::PatternAxis::Vertical, 0.1f};
    }
    // A prop without details counts as a box, as it does in shapeOf, so the surface and the mesh
    // agree.
    const auto shape = item.prop ? item.prop->shape : content::PropShape::Box;
    // The default Surface has kind None, which surfaceLook turns into a plain colour without a
    // texture.
    if (shape == content::PropShape::Sphere) return {};
    if (shape == content::PropShape::Cylinder) {
        if (factory) return {TextureKind::Plate, 6, engine::PatternAxis::Vertical, 0.45f};  // a drum
        return {TextureKind::Planks, 6, engine::PatternAxis::Horizontal, 0.1f};            // a barrel
    }
    if (factory) return {TextureKind::Planks, 3, engine::PatternAxis::Vertical, 0.1f};  // a crate
    return {TextureKind::Plate, 3, engine::PatternAxis::Vertical, 0.4f};                // a case
}

Look surfaceLook(vec4 colour, const Surface& surface, std::uint32_t seed) {
    // The surface's own gloss isn't read on this path; the plain look has a fixed 0.2.
    if (surface.kind == engine::TextureKind::None) return {colour, {}, 0.2f};
    engine::TextureDesc t = pattern(surface.kind, {1, 1, 1, 1}, {0.68f, 0.68f, 0.68f, 1}, surface.repeat, seed);
    t.axis = surface.axis;
    return {colour, t, surface.gloss};
}

// Ordinary cans come in a few bright labels so a stack reads as separate cans.
constexpr vec4 kCanColours[] = {
    {0.90f, 0.22f, 0.20f, 1.0f}, {0.15f, 0.45f, 0.90f, 1.0f}, {1.00f, 0.76f, 0.10f, 1.0f},
    {0.95f, 0.50f, 0.10f, 1.0f}, {0.55f, 0.30f, 0.85f, 1.0f},
};

// The index matters only to ordinary cans, and the environment only to stands and props. The other
// kinds have one fixed look each, so two red cans compare equal and share a material.
Look lookOf(const PlacedItem& item, std::size_t index, content::EnvironmentSample environment) {
    switch (item.kind) {
        case ItemKind::Stand:
            // The seed is the same for all stands, so stands of one colour in one level get equal
            // looks. A seed taken from the index would give each stand a material of its own.
            return surfaceLook(item.color ? toColour(*item.color) : vec4(0.50f, 0.55f, 0.58f, 1.0f),
                               surfaceOf(environment, item), 11);
        case ItemKind::Can:
            if (item.tag == content::tags::kSpawnCan)
                return {{1, 1, 1, 1}, canLabel({0.10f, 0.70f, 0.75f, 1.0f}, "HIT ME"), 0.6f};
            // The index is the item's place in the level's list, not a count of cans, so other
            // items in between use up colours too. Item 7 gives 7 % 5 = 2, the third colour; the
            // modulo keeps any index inside the table.
            return {{1, 1, 1, 1}, canLabel(kCanColours[index % std::size(kCanColours)], "TIN"), 0.6f};
        case ItemKind::RedCan: return {{1, 1, 1, 1}, canLabel({0.85f, 0.05f, 0.05f, 1.0f}, "BOOM", {1, 0.9f, 0.2f, 1}), 0.6f};
        case ItemKind::GreenCan: return {{1, 1, 1, 1}, canLabel({0.05f, 0.45f, 0.12f, 1.0f}, "+1 BALL"), 0.6f};
        case ItemKind::DangerCan:
            return {{1, 1, 1, 1}, canLabel({1.0f, 0.85f, 0.05f, 1.0f}, "DANGER", {0.05f, 0.05f, 0.05f, 1}), 0.6f};
        case ItemKind::CardBoard:
            return {{1, 1, 1, 1},
                    pattern(engine::TextureKind::Noise, {0.76f, 0.58f, 0.36f, 1}, {0.62f, 0.45f, 0.26f, 1}, 5, 5), 0.05f};
        case ItemKind::TargetBoard:
            return {{1, 1, 1, 1}, pattern(engine::TextureKind::Stripes, {0.95f, 0.15f, 0.15f, 1}, {1, 1, 1, 1}, 3), 0.3f};
        case ItemKind::Parachute:
            return {{1, 1, 1, 1}, pattern(engine::TextureKind::Planks, {0.78f, 0.56f, 0.32f, 1}, {0.55f, 0.38f, 0.20f, 1}, 3, 9), 0.1f};
        case ItemKind::Boss: return {{1, 1, 1, 1}, bossSign(), 0.4f};
        case ItemKind::Prop:
            return surfaceLook(item.color ? toColour(*item.color) : vec4(0.70f, 0.50f, 0.30f, 1.0f),
                               surfaceOf(environment, item), 5);
        // buildItem hands a spawner to buildSpawner before a look is asked for, so this entry just
        // completes the switch.
        case ItemKind::ParachuteSpawner: return {{0, 0, 0, 0}, {}, 0.0f};
    }
    return {};
}

// Both the mesh and the collider are chosen from this answer, so a change here alters what the
// ball hits as well as what is seen. The parachute's crate is the exception: dressParachute names
// the box mesh itself, and the default case here has to stay a box to match it.
engine::MeshShape shapeOf(const PlacedItem& item) {
    switch (item.kind) {
        case ItemKind::Can:
        case ItemKind::RedCan:
        case ItemKind::GreenCan:
        case ItemKind::DangerCan: return engine::MeshShape::Cylinder;
        case ItemKind::Prop:
            if (!item.prop) return engine::MeshShape::Box;
            switch (item.prop->shape) {
                case content::PropShape::Box: return engine::MeshShape::Box;
                case content::PropShape::Cylinder: return engine::MeshShape::Cylinder;
                case content::PropShape::Sphere: return engine::MeshShape::Sphere;
            }
            return engine::MeshShape::Box;
        default: return engine::MeshShape::Box;
    }
}

// Keeps references to the world, the template and the pieces, not copies, so all three must
// outlive it. It is meant for one build: a second call to build() would make another root and
// replace root_.
class Builder {
public:
    Builder(engine::World& world, const content::LevelTemplate& level, const LevelPieces& pieces)
        : world_(world), level_(level), pieces_(pieces) {}

    engine::GameObject* build() {
        root_ = world_.CreateObject(std::string(kLevelRootPrefix) + level_.name);
        root_->SetActive(false);  // wakes up whole, once every item is in place
        root_->transform().setPosition(toVec(layout::kLevelOrigin));
        auto* config = root_->AddComponent<LevelConfig>();
        config->cannum = level_.config.cannum;
        config->numOfBalls = level_.config.numOfBalls;
        config->windforce = toVec(level_.config.windforce);
        config->timeLimit = static_cast<float>(level_.config.timeLimit);
        // A limit of 0 or less adds no timer component at all. A limit of 45 adds a LevelTimer
        // that starts with 45 seconds left.
        if (config->timeLimit > 0.0f) root_->AddComponent<LevelTimer>()->timeLeft = config->timeLimit;
        // Both casts carry the bare number from the template's enum to the component's, so the two
        // enums must number their members alike. A particles value of 1 becomes Leaf here whatever
        // the template calls it.
        config->environment = static_cast<LevelConfig::environmentSampleEnum>(level_.config.environment);
        config->particles = static_cast<LevelConfig::particlesSampleEnum>(level_.config.particles);
        // The index goes along because it picks the label of an ordinary can and completes the
        // name of an unnamed item.
        for (std::size_t i = 0; i < level_.items.size(); ++i) buildItem(level_.items[i], i, root_);
        root_->SetActive(true);
        return root_;
    }

private:
    // Searches the looks made so far and creates a material only for a new one. The result is
    // shared: changing it changes each thing in the level with that look, so an item that
    // recolours itself needs its own copy, as the button props get in buildItem.
    engine::SharedMaterial material(const Look& look) {
        for (auto& [known, shared] : materials_)
            if (known == look) return shared;
        auto shared = engine::MakeMaterial("level", look.colour, look.texture);
        // Gloss isn't among the arguments of MakeMaterial, so it is set afterwards, before the
        // material is handed out.
        shared->glossiness = look.gloss;
        materials_.emplace_back(look, shared);
        return shared;
    }

    engine::SharedMaterial materialOf(const PlacedItem& item, std::size_t index) {
        const bool ordinaryCan = item.kind == ItemKind::Can && item.tag != content::tags::kSpawnCan;
        // A textured can material from the pieces replaces the coloured TIN labels, and then all
        // ordinary cans look alike. If it is absent or has no texture, the labels are used. Spawn
        // cans are left out of this so that they keep their HIT ME label.
        if (ordinaryCan && pieces_.canMaterial && pieces_.canMaterial->mainTexture.textured()) return pieces_.canMaterial;
        return material(lookOf(item, index, level_.config.environment));
    }

    engine::GameObject* place(const PlacedItem& item, std::size_t index, engine::GameObject* parent) {
        // An unnamed item is called after its kind and its index, so two unnamed cans in one list
        // still get different names.
        const std::string name = item.name.empty() ? std::string(content::kindName(item.kind)) + std::to_string(index)
                                                   : item.name;
        engine::GameObject* object = world_.CreateObject(name, parent);
        object->setTag(item.tag);
        // Position and rotation are relative to the parent, so items under the root shift with the
        // level's origin. Scale is left to buildItem, because buildSpawner also uses this method
        // and gives its object no size.
        object->transform().setLocalPosition(toVec(item.position));
        object->transform().setLocalEulerAngles(toVec(item.rotation));
        return object;
    }

    // Builds one visible item under the given parent. It serves both the items of the level, with
    // the root as parent, and the parachute templates, with the spawner's hidden holder as parent.
    // The renderer has to be in place before the kind components, since a button prop takes its
    // material from it.
    void buildItem(const PlacedItem& item, std::size_t index, engine::GameObject* parent) {
        if (item.kind == ItemKind::ParachuteSpawner) {
            buildSpawner(item, index, parent);
            return;
        }
        engine::GameObject* object = place(item, index, parent);
        const vec3 size = toVec(item.size);
        object->transform().setLocalScale(size);
        if (item.kind == ItemKind::Parachute) {
            dressParachute(*object, item, index);
        } else {
            auto* renderer = object->AddComponent<engine::MeshRenderer>(shapeOf(item), materialOf(item, index));
            // Without this step a button would recolour the material shared by all props with the
            // same look. It has to come before addKindComponents, which passes the renderer's
            // material on to the ButtonHandler.
            if (item.kind == ItemKind::Prop && item.prop && item.prop->component &&
                std::holds_alternative<content::ButtonHandlerParams>(*item.prop->component))
                renderer->material();  // its colour changes on a hit: its own copy
        }
        addCollider(*object, item);
        // The body is chosen from the mover in the item's data, not from a component on the
        // object, so it can be added before the mover itself.
        addBody(*object, item);
        addKindComponents(*object, item);
        if (item.mover) addMover(*object, *item.mover, parent);
        if (item.removal) addRemoval(*object, *item.removal);
    }

    // A crate under a striped canopy; the canopy is only for the eye.
    void dressParachute(engine::GameObject& crate, const PlacedItem& item, std::size_t index) {
        crate.AddComponent<engine::MeshRenderer>(engine::MeshShape::Box, material(lookOf(item, index, level_.config.environment)));
        engine::GameObject* canopy = world_.CreateObject("Canopy", &crate);
        // The canopy is a child of the crate, so these numbers are fractions of the crate's size.
        // Over a crate 0.8 high its centre sits 0.8 * 0.75 = 0.6 above the crate's centre, and it
        // is 1.6 times as wide as the crate.
        canopy->transform().setLocalPosition({0.0f, 0.75f, 0.0f});
        canopy->transform().setLocalScale({1.6f, 0.6f, 1.6f});
        canopy->AddComponent<engine::MeshRenderer>(
            engine::MeshShape::Sphere,
            material({{1, 1, 1, 1}, pattern(engine::TextureKind::Stripes, {1.0f, 0.35f, 0.2f, 1}, {1, 1, 1, 1}, 4,
                                            1), 0.3f}))
            ->castShadows = false;
    }

    static void addCollider(engine::GameObject& object, const PlacedItem& item) {
        // The colliders have unit size: radius 0.5 and height 1, or a box of 1 each way. The
        // item's real size comes from the local scale set in buildItem, so putting that size in
        // here as well would count it twice.
        switch (shapeOf(item)) {
            case engine::MeshShape::Cylinder: object.AddComponent<engine::CylinderCollider>(0.5f, 1.0f); break;
            case engine::MeshShape::Sphere: object.AddComponent<engine::SphereCollider>(0.5f); break;
            default: object.AddComponent<engine::BoxCollider>(vec3(1.0f)); break;
        }
    }

    static bool movedByComponent(const PlacedItem& item) {
        // GravityCustom is left out because addBody gives its object a falling body, not a
        // kinematic one.
        return item.mover && !std::holds_alternative<content::GravityCustomParams>(*item.mover);
    }

    static void addBody(engine::GameObject& object, const PlacedItem& item) {
        // Two things make an item fall: being dynamic by its own data, or having a GravityCustom
        // mover. A parachute with that mover therefore gets a body that can be pushed, with the
        // parachute mass, even though its kind is also on the kinematic list below.
        const bool falls = content::isDynamic(item) ||
                           (item.mover && std::holds_alternative<content::GravityCustomParams>(*item.mover));
        if (falls) {
            auto* body = object.AddComponent<engine::Rigidbody>();
            body->setMass(massOf(item));
            // A dynamic item without a mover gets RestAfterSettling. A falling item with a mover
            // gets RestOnLanding instead, so an object has one of the two and not both.
            if (content::isDynamic(item) && !item.mover) object.AddComponent<RestAfterSettling>();
            else object.AddComponent<RestOnLanding>();
            // Leaving here keeps a falling item from getting a second, kinematic body.
            return;
        }
        // Moved by a mover, or a target that must report touches: a body that pushes and is
        // never pushed.
        const bool needsBody = movedByComponent(item) || item.kind == ItemKind::CardBoard ||
                               item.kind == ItemKind::Parachute || item.kind == ItemKind::Boss;
        // An item that neither falls, nor is moved, nor is one of the three kinds above keeps its
        // collider and gets no body.
        if (!needsBody) return;
        auto* body = object.AddComponent<engine::Rigidbody>();
        body->setIsKinematic(true);
        body->setUseGravity(false);
    }

    // Asked only for falling items; kinematic bodies are given no mass here. A prop without
    // details weighs 1.
    static float massOf(const PlacedItem& item) {
        switch (item.kind) {
            case ItemKind::Can:
            case ItemKind::RedCan:
            case ItemKind::GreenCan:
            case ItemKind::DangerCan: return layout::kCanMass;
            case ItemKind::Parachute: return layout::kParachuteMass;
            case ItemKind::Prop: return item.prop ? item.prop->mass : 1.0f;
            default: return 1.0f;
        }
    }

    void addKindComponents(engine::GameObject& object, const PlacedItem& item) {
        switch (item.kind) {
            case ItemKind::RedCan: {
                auto* red = object.AddComponent<CanRedObject>();
                red->bombPS = pieces_.bombEffect;
                // Without these details the force and radius keep the component's own defaults.
                if (item.canRed) {
                    red->explosionForce = item.canRed->explosionForce;
                    red->explosionRadius = item.canRed->explosionRadius;
                }
                auto* fuse = object.AddComponent<engine::AudioSource>();
                fuse->clip = sounds::kHardTin;
                // The sound must not start with the level, so the source stays silent until it is
                // told to play.
                fuse->playOnAwake = false;
                break;
            }
            case ItemKind::GreenCan: object.AddComponent<CanGreenObject>()->scoreobject = pieces_.scorePopup; break;
            case ItemKind::CardBoard:
                // A board without details gets card number 1.
                object.AddComponent<CardBoard>()->cardNo = item.cardBoard ? item.cardBoard->cardNo : 1;
                break;
            case ItemKind::Boss: addBoss(object, item); break;
            case ItemKind::Prop:
                if (item.prop && item.prop->component) addPropComponent(object, *item.prop->component);
                break;
            default: break;
        }
    }

    void addBoss(engine::GameObject& object, const PlacedItem& item) {
        auto* boss = object.AddComponent<BossLevelScript>();
        if (item.boss) {
            boss->ballHealth = item.boss->ballHealth;
            boss->ballmass = item.boss->ballmass;
        }
        // Beaten: it rocks back and sinks behind its stand.
        engine::AnimationClip defeat;
        defeat.name = "BossDefeat";
        defeat.length = 1.0f;
        // The position keys below hold whole local positions, not offsets, so they have to start
        // from the item's own place or the boss would jump when the clip begins. A boss at y 1 and
        // z 2 ends at y 0.4 and z 2.3.
        const vec3 at = toVec(item.position);
        defeat.curve("", engine::AnimatedProperty::LocalEuler,
                     {{0.0f, {0, 0, 0, 0}}, {0.4f, {-25, 0, 0, 0}, engine::KeyEase::EaseOut}, {1.0f, {-80, 0, 0, 0}}});
        defeat.curve("", engine::AnimatedProperty::LocalPosition,
                     {{0.0f, {at.x, at.y, at.z, 0}}, {1.0f, {at.x, at.y - 0.6f, at.z + 0.3f, 0}, engine::KeyEase::EaseIn}});
        auto* animation = object.AddComponent<engine::Animation>();
        animation->AddClip(std::move(defeat));
        // The name is written out again because the clip has been moved away by now. It must match
        // the name given to the clip above.
        animation->clip = "BossDefeat";
        // The animation sits on the boss itself, so the script is pointed at its own object.
        boss->bossLevelAnimation = &object;
    }

    // Picks the one component the prop's variant holds and fills it from the template and the
    // shared pieces. A variant type not listed here adds nothing and gives no compile error, so a
    // new prop component needs its own branch.
    void addPropComponent(engine::GameObject& object, const content::PropComponent& component) {
        if (const auto* breakable = std::get_if<content::CreateOnDestroyParams>(&component)) {
            auto* crush = object.AddComponent<CreateOnDestroy>();
            crush->requiredForce = breakable->requiredForce;
            crush->scoreobject = pieces_.scorePopup;
            crush->crushSound = pieces_.crushSound;
        } else if (std::holds_alternative<content::CamBoardParams>(component)) {
            auto* board = object.AddComponent<CamBoard>();
            board->cam = pieces_.camera;
            board->hitSound = pieces_.boardHitSound;
        } else if (std::holds_alternative<content::ButtonHandlerParams>(component)) {
            auto* button = object.AddComponent<ButtonHandler>();
            // The renderer was added earlier in buildItem, and its material is this prop's own by
            // now.
            if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) button->mymaterial = renderer->sharedMaterial;
            button->OnEnable();  // the material is in place now: show it red
        }
    }

    // A pivot for the movers that turn round a point of the level.
    engine::GameObject* pivot(const content::Vec3& at, engine::GameObject* parent) {
        // The pivot goes under the moved object's parent, not under the object, so it doesn't
        // travel with the thing that turns round it. Its position is thus in the same coordinates
        // as the item's.
        engine::GameObject* p = world_.CreateObject("Pivot", parent);
        p->transform().setLocalPosition(toVec(at));
        return p;
    }

    void addMover(engine::GameObject& object, const content::Mover& mover, engine::GameObject* parent) {
        // The branch is chosen by type at compile time. A new mover type without a branch would
        // still compile and add no component, yet movedByComponent would count it as moved and
        // addBody would give it a kinematic body, so both places need a look when one is added.
        std::visit(
            [&](const auto& m) {
                using M = std::decay_t<decltype(m)>;
                if constexpr (std::is_same_v<M, content::FloatParams>) {
                    auto* c = object.AddComponent<Float>();
                    c->Height = m.Height;
                    c->Speed = m.Speed;
                } else if constexpr (std::is_same_v<M, content::MoveingParams>) {
                    auto* c = object.AddComponent<Moveing>();
                    c->Width = m.Width;
                    c->Speed = m.Speed;
                } else if constexpr (std::is_same_v<M, content::RotateAroundCustomParams>) {
                    object.AddComponent<RotateAroundCustom>()->target = pivot(m.target, parent);
                } else if constexpr (std::is_same_v<M, content::RotScriptParams>) {
                    auto* c = object.AddComponent<RotScript>();
                    c->_to = toVec(m.to);
                    c->ok = m.ok;
                } else if constexpr (std::is_same_v<M, content::RotatorParams>) {
                    auto* c = object.AddComponent<Rotator>();
                    // Keys are appended in the template's order; nothing sorts them here.
                    for (const auto& key : m.curve) c->curve.emplace_back(key.time, key.value);
                    c->speed = m.speed;
                } else if constexpr (std::is_same_v<M, content::AutoMoveAndRotateAroundParams>) {
                    auto* c = object.AddComponent<AutoMoveAndRotateAround>();
                    using Space = AutoMoveAndRotateAround::Space;
                    c->axis = pivot(m.axis, parent);
                    // The template and the component have separate Space enums, so the value is
                    // translated by name and not cast. Anything other than World becomes Self.
                    c->moveUnitsPerSecond = {toVec(m.moveUnitsPerSecond.value),
                                             m.moveUnitsPerSecond.space == content::Space::World ? Space::World : Space::Self};
                    c->rotateDegreesPerSecond = {
                        toVec(m.rotateDegreesPerSecond.value),
                        m.rotateDegreesPerSecond.space == content::Space::World ? Space::World : Space::Self};
                    c->ignoreTimescale = m.ignoreTimescale;
                    c->starting = m.starting;
                } else if constexpr (std::is_same_v<M, content::GravityCustomParams>) {
                    // This is the one mover that makes addBody choose a falling body whatever the
                    // item's kind.
                    auto* c = object.AddComponent<GravityCustom>();
                    c->speed = m.speed;
                    c->useGravity = m.useGravity;
                    c->check = m.check;
                }
            },
            mover);
    }

    static void addRemoval(engine::GameObject& object, const content::TimedRemoval& removal) {
        // One component is added per item, and the seconds go in unchanged. The field that takes
        // them has a different name in each component, so the cases can't be folded into one.
        switch (removal.component) {
            case content::RemovalComponent::objectAutoDestroy:
                object.AddComponent<objectAutoDestroy>()->timer = removal.seconds;
                break;
            case content::RemovalComponent::Destroy: object.AddComponent<Destroy>()->timeToDestroy = removal.seconds; break;
            case content::RemovalComponent::DestroyGameObject:
                object.AddComponent<DestroyGameObject>()->timeToDetroy = removal.seconds;
                break;
            case content::RemovalComponent::DisableIt:
                object.AddComponent<DisableIt>()->timeToDisable = removal.seconds;
                break;
        }
    }

    // A spawner is a bare point: it gets a place and its script, but no mesh, collider, body or
    // scale. A mover or timed removal set on its item is not applied, because buildItem returns
    // right after this call.
    void buildSpawner(const PlacedItem& item, std::size_t index, engine::GameObject* parent) {
        engine::GameObject* object = place(item, index, parent);
        auto* spawner = object->AddComponent<ParachuteSpawner>();
        // Without details the spawner stays in the level with no spawn points and no parachutes.
        if (!item.spawner) return;
        for (const auto& at : item.spawner->spawnPosition) {
            // The points are placed under the spawner's parent, so their positions are in the same
            // coordinates as the level's items and the spawner's own position isn't added to them.
            engine::GameObject* point = world_.CreateObject("SpawnPoint", parent);
            point->transform().setLocalPosition(toVec(at));
            spawner->spawnPosition.emplace_back(point);
        }
        // The parachutes it drops wait under a holder that is never shown.
        engine::GameObject* holder = world_.CreateObject("Templates", object);
        // The holder needs its own inactive state. The root is switched on at the end of build(),
        // and the templates below it would wake up along with the rest of the level.
        holder->SetActive(false);
        for (std::size_t i = 0; i < item.spawner->parachutes.size(); ++i) {
            const auto& drop = item.spawner->parachutes[i];
            PlacedItem parachute;
            parachute.kind = ItemKind::Parachute;
            parachute.name = "Parachute";
            parachute.tag = std::string(content::tags::kParachute);
            // A width of 0 or less means that no size was given, and the default for parachutes is
            // used.
            parachute.size = drop.size.x > 0 ? drop.size : content::defaultSize(ItemKind::Parachute);
            parachute.mover = drop.mover;
            // Going through buildItem gives a template the same crate, canopy, collider and body
            // as a parachute placed directly in the level. The kind is Parachute, so this can't
            // lead back into buildSpawner.
            buildItem(parachute, i, holder);
            spawner->parachutes.emplace_back(holder->child(holder->childCount() - 1));
        }
        spawner->numberOfTotalParachuteToBeSpawn = item.spawner->numberOfTotalParachuteToBeSpawn;
    }

    engine::World& world_;
    const content::LevelTemplate& level_;
    const LevelPieces& pieces_;
    engine::GameObject* root_ = nullptr;
    // Looks already made, with their materials. The list goes away with the Builder, so sharing
    // reaches across one level and not from one build to the next.
    std::vector<std::pair<Look, engine::SharedMaterial>> materials_;
};

}  // namespace

engine::GameObject* BuildLevelObject(engine::World& world, const content::LevelTemplate& level,
                                     const LevelPieces& pieces) {
    // The Builder is a temporary that lasts for this one call, which is why it can hold plain
    // references to the arguments. The root it returns is already active.
    return Builder(world, level, pieces).build();
}

}  // namespace game::play
