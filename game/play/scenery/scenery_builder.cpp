/*
 * Turns scenery descriptions into world objects in two stages. BuildScenery makes a light,
 * inactive root that carries the sky, the slide manager and the look's name; BuildSceneryContent
 * fills such a root with ground, props, shelf variants and the two side slides. buildProp makes
 * each prop, shelf and slide, so they share one set of rules for shape and collision. Rain and
 * leaves are separate objects with no parent, built on a common emitter and returned switched off.
 */
#include "game/play/scenery/scenery_builder.h"

#include "engine/anim/animator.h"
#include "engine/anim/mesh_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/content/level_layout.h"
#include "game/launcher/side_collider_manager.h"
#include "game/play/environment_handler.h"
#include "game/play/scenery/environment_sky.h"
#include "game/play/scenery/scenery_on_demand.h"

namespace game::play {
namespace {

namespace layout = game::content::layout;

constexpr float kSlideTravel = 0.3f;  // how far a side slide moves in toward the stand
// One full trip, in and back out: each direction takes half of it, 0.8 s.
constexpr float kSlideSeconds = 1.6f;

engine::MeshShape meshOf(PropShapeKind shape) {
    switch (shape) {
        case PropShapeKind::Cylinder: return engine::MeshShape::Cylinder;
        case PropShapeKind::Sphere: return engine::MeshShape::Sphere;
        case PropShapeKind::Box: return engine::MeshShape::Box;
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new shape is not handled.
    return engine::MeshShape::Box;
}

// Position, rotation and scale are local to the parent, so a prop moves and switches on or off
// with its scenery or shelf group.
engine::GameObject* buildProp(engine::World& world, const SceneryProp& prop, engine::GameObject* parent) {
    engine::GameObject* object = world.CreateObject(prop.name, parent);
    object->transform().setLocalPosition(prop.position);
    object->transform().setLocalEulerAngles(prop.rotation);
    object->transform().setLocalScale(prop.size);
    auto material = engine::MakeMaterial(prop.name, prop.colour, prop.texture);
    object->AddComponent<engine::MeshRenderer>(meshOf(prop.shape), material);
    // Props that are not solid get no collider, so they are only seen. The colliders have unit
    // size like the mesh, and the object's scale carries the real size; giving them prop.size as
    // well would apply it twice.
    if (prop.solid) {
        switch (prop.shape) {
            case PropShapeKind::Box: object->AddComponent<engine::BoxCollider>(glm::vec3(1.0f)); break;
            case PropShapeKind::Cylinder: object->AddComponent<engine::CylinderCollider>(0.5f, 1.0f); break;
            case PropShapeKind::Sphere: object->AddComponent<engine::SphereCollider>(0.5f); break;
        }
    }
    return object;
}

// A slide eases in toward the stand and back out, again and again, while its animator runs.
engine::GameObject* buildSlide(engine::World& world, const SceneryProp& prop, engine::GameObject* parent) {
    engine::GameObject* slide = buildProp(world, prop, parent);
    // Inward means toward x = 0: a slide at x = -2 moves to -1.7, and one at 2 moves to 1.7.
    const float inward = prop.position.x < 0.0f ? kSlideTravel : -kSlideTravel;
    const glm::vec3 p = prop.position;
    engine::AnimationClip clip;
    clip.name = "Slide";
    clip.length = kSlideSeconds;
    clip.wrapMode = engine::WrapMode::Loop;
    // The keys hold full local positions, not offsets, so the prop's own place is part of each
    // one. The first and last are equal, which lets the loop restart without a jump.
    clip.curve("", engine::AnimatedProperty::LocalPosition,
               {{0.0f, {p.x, p.y, p.z, 0}, engine::KeyEase::EaseInOut},
                {kSlideSeconds / 2, {p.x + inward, p.y, p.z, 0}, engine::KeyEase::EaseInOut},
                {kSlideSeconds, {p.x, p.y, p.z, 0}}});
    auto* animator = slide->AddComponent<engine::Animator>();
    animator->AddState("Slide", std::move(clip));
    animator->setEnabled(false);  // the level controller runs it on the last ball
    return slide;
}

}  // namespace

// Builds only the root; ground, props and slides come from BuildSceneryContent.
engine::GameObject* BuildScenery(engine::World& world, const SceneryLook& look, const std::string& objectName) {
    engine::GameObject* root = world.CreateObject(objectName);
    // Switched off before any component is added, and returned that way, so the caller decides
    // when the scenery wakes.
    root->SetActive(false);
    root->transform().setPosition({layout::kLevelOrigin.x, layout::kLevelOrigin.y, layout::kLevelOrigin.z});
    root->AddComponent<EnvironmentSky>()->sky = look.sky;
    root->AddComponent<SideColliderManager>();
    // Only the look's name is stored, not the look itself, so the name must be enough to find the
    // look again.
    root->AddComponent<SceneryOnDemand>()->look = look.name;
    return root;
}

// Meant for a root that has no content yet: nothing here looks for an earlier ground or earlier
// props, so a second call would add another set.
void BuildSceneryContent(engine::World& world, const SceneryLook& look, engine::GameObject& root) {
    engine::GameObject* ground = world.CreateObject("Ground", &root);
    ground->transform().setLocalPosition({0.0f, 0.003f, 4.0f});
    ground->transform().setLocalScale({40.0f, 1.0f, 40.0f});
    ground->AddComponent<engine::MeshRenderer>(engine::MeshShape::Plane,
                                               engine::MakeMaterial("Ground", look.groundColour, look.groundTexture))
        ->castShadows = false;

    // Plain props belong to the root and show with every shelf variant, unlike those in
    // variant.props, which belong to their variant's group.
    for (const auto& prop : look.props) buildProp(world, prop, &root);

    // A look without shelves gets neither the "Shelves" object nor its handler.
    if (!look.shelves.empty()) {
        engine::GameObject* shelves = world.CreateObject("Shelves", &root);
        shelves->SetActive(false);  // wakes with its variants in place
        auto* handler = shelves->AddComponent<EnvironmentHandler>();
        for (std::size_t i = 0; i < look.shelves.size(); ++i) {
            const ShelfVariant& variant = look.shelves[i];
            engine::GameObject* group = world.CreateObject("Variant" + std::to_string(i), shelves);
            for (const auto& prop : variant.props) buildProp(world, prop, group);
            // A variant may lack either shelf. Null is still added to the list, so index i means
            // the same variant in all three lists; skipping it would shift the shelves of later
            // variants.
            engine::GameObject* first = variant.firstShelf ? buildProp(world, *variant.firstShelf, group) : nullptr;
            engine::GameObject* second = variant.secondShelf ? buildProp(world, *variant.secondShelf, group) : nullptr;
            handler->allEnvironments.emplace_back(group);
            handler->firstShelf.emplace_back(first);
            handler->secondShelf.emplace_back(second);
        }
        // Woken only now, when the handler's lists are complete, so code that runs on waking does
        // not find them half filled.
        shelves->SetActive(true);
    }

    // A root from BuildScenery already has the manager; adding one only when it is missing lets
    // other roots be filled too and avoids a second manager.
    auto* slides = root.GetComponent<SideColliderManager>();
    if (!slides) slides = root.AddComponent<SideColliderManager>();
    slides->leftSlide = buildSlide(world, look.leftSlide, &root);
    slides->rightSlide = buildSlide(world, look.rightSlide, &root);
}

namespace {
// The emitter both kinds of weather share: a wide, narrow-angled cone 5.5 above the level origin.
// The callers set rate, speed, size and colour afterwards, while the object is already inactive.
engine::GameObject* weather(engine::World& world, const char* name) {
    engine::GameObject* object = world.CreateObject(name);
    object->transform().setPosition(
        {layout::kLevelOrigin.x, layout::kLevelOrigin.y + 5.5f, layout::kLevelOrigin.z + 0.5f});
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->looping = true;
    particles->playOnAwake = true;
    particles->shape = engine::ParticleSystem::Shape::Cone;
    particles->radius = 4.0f;
    particles->angle = 8.0f;
    // Left off so that building the weather does not show it; the caller switches it on.
    object->SetActive(false);
    return object;
}
}  // namespace

engine::GameObject* BuildRain(engine::World& world) {
    engine::GameObject* rain = weather(world, "RainParticles");
    auto* p = rain->GetComponent<engine::ParticleSystem>();
    // At 160 a second and 1.2 s each, about 192 drops are alive at once. Raising either number
    // raises that count.
    p->rateOverTime = 160.0f;
    p->startLifetime = 1.2f;
    // Over its 1.2 s a drop covers 8.4 from this speed alone, more than the 5.5 between emitter
    // and origin.
    p->startSpeed = 7.0f;
    p->startSize = 0.03f;
    p->gravityModifier = 0.6f;
    p->startColor = {0.75f, 0.85f, 1.0f, 0.8f};
    p->endColor = {0.75f, 0.85f, 1.0f, 0.3f};
    p->look = engine::ParticleSystem::Look::Disc;
    return rain;
}

engine::GameObject* BuildLeaves(engine::World& world) {
    engine::GameObject* leaves = weather(world, "LeafParticles");
    auto* p = leaves->GetComponent<engine::ParticleSystem>();
    // Far fewer than the rain but longer lived: 14 a second for 4 s keeps about 56 leaves in the
    // air.
    p->rateOverTime = 14.0f;
    p->startLifetime = 4.0f;
    p->startSpeed = 1.2f;
    // The jitter in speed and size keeps the leaves from looking like copies of one another, which
    // shows more on few, large, slow particles than in rain.
    p->speedJitter = 0.4f;
    p->startSize = 0.09f;
    p->sizeJitter = 0.3f;
    p->gravityModifier = 0.05f;
    p->startColor = {0.95f, 0.55f, 0.12f, 1.0f};
    p->endColor = {0.45f, 0.65f, 0.15f, 0.6f};
    p->look = engine::ParticleSystem::Look::Square;
    return leaves;
}

}  // namespace game::play
