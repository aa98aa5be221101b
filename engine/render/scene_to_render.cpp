/*
 * Flattens the object trees of the active and persistent scenes into a list of draw items, and
 * adds camera, sky, fog and particles. World matrices are composed on the way down, along with
 * whether a moving body sits above the object. That walk also records which items are fixed
 * casters and counts the moving ones. Only when both scenes are done can the blob shadow budget be
 * shared out, so the steps in build depend on their order.
 */
#include "engine/render/scene_to_render.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animation_module.h"
#include "engine/anim/mesh_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/camera/camera.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/blob_shadow.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {

// Scale applies first, then rotation, then translation, so an object's scale never stretches its
// own offset from the parent.
glm::mat4 localMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

// The renderer's plane lies in x/z facing +y; a quad stands in x/y facing -z.
const glm::mat4& quadToPlane() {
    // Turning -90 degrees about x takes +y to -z and +z to +y, so the plane's normal ends up as
    // the quad's.
    static const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    return turn;
}

ShapeKind shapeOf(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box: return ShapeKind::Box;
        case MeshShape::Cylinder: return ShapeKind::Cylinder;
        case MeshShape::Sphere: return ShapeKind::Sphere;
        case MeshShape::Capsule: return ShapeKind::Capsule;
        case MeshShape::Plane:
        case MeshShape::Quad: return ShapeKind::Plane;
    }
    // Reached only by a value outside the enumerators; with no default label, compilers can still
    // warn when a new shape is left unhandled.
    return ShapeKind::Box;
}

bool isFlat(MeshShape shape) { return shape == MeshShape::Plane || shape == MeshShape::Quad; }

ParticleStyle styleOf(ParticleSystem::Look look) {
    switch (look) {
        case ParticleSystem::Look::Disc: return ParticleStyle::Disc;
        case ParticleSystem::Look::Square: return ParticleStyle::Square;
        case ParticleSystem::Look::Soft: break;
    }
    return ParticleStyle::Soft;
}

// Kinematic or disabled bodies count as fixed scenery here.
bool isDynamicBody(const GameObject& object) {
    const Rigidbody* body = object.GetComponent<Rigidbody>();
    return body != nullptr && body->enabled() && !body->isKinematic();
}

DrawItem itemFor(const MeshRenderer& mesh, const glm::mat4& world) {
    DrawItem item;
    item.shape = shapeOf(mesh.shape);
    // The turn is on the right, so it acts on the mesh before the object's own transform.
    item.model = mesh.shape == MeshShape::Quad ? world * quadToPlane() : world;
    // Without a material the item keeps the DrawItem defaults.
    if (const Material* m = mesh.sharedMaterial.get()) {
        item.colour = m->color;
        item.texture = m->mainTexture;
        item.uvScale = m->mainTextureScale;
        item.gloss = m->glossiness;
    }
    return item;
}

}  // namespace

void SceneToRender::build(Engine& engine, RenderScene& out) {
    out.clear();
    out.light = look_.light;
    out.ambient = look_.ambient;
    staticCasters_.clear();
    bodyCasters_ = 0;
    meshes_ = 0;
    addCamera(out);
    World& world = engine.world();
    for (const Scene* scene : {&world.activeScene(), &world.persistentScene()}) {
        for (const auto& root : scene->roots) addTree(*root, glm::mat4(1.0f), false, out);
    }
    // Has to wait for both scenes, since a body found late still takes a place from the fixed
    // casters.
    limitStaticCasters(out);
    addParticles(engine, out);
}

void SceneToRender::addCamera(RenderScene& out) {
    Camera* camera = Camera::main();
    hadCamera_ = camera != nullptr;
    if (!camera) return;  // keep the last frame's framing rather than jump to a default
    const Transform& t = camera->transform();
    out.camera.position = t.position();
    out.camera.rotation = t.rotation();
    out.camera.fovYDegrees = camera->fieldOfView;
    out.camera.nearPlane = camera->nearClipPlane;
    out.camera.farPlane = camera->farClipPlane;
    const glm::vec3 background(camera->backgroundColor);
    out.sky.top = background;
    // Mixes towards white: with a lift of 0.55 a channel of 0.2 becomes 0.2 + 0.55 * 0.8 = 0.64.
    // Fog takes the same colour, so distant shapes melt into the horizon.
    out.sky.bottom = glm::mix(background, glm::vec3(1.0f), look_.skyBottomLift);
    out.fog.enabled = look_.fog;
    out.fog.colour = out.sky.bottom;
    // Keeps fog inside the view range. With the default look, a far plane of 40 gives 20 to 40,
    // while one of 100 leaves 25 to 90.
    out.fog.start = std::min(look_.fogStart, out.camera.farPlane * 0.5f);
    out.fog.end = std::min(look_.fogEnd, out.camera.farPlane);
}

void SceneToRender::addTree(const GameObject& object, const glm::mat4& parentWorld, bool underBody, RenderScene& out) {
    // Returning here drops the whole subtree, not just this object.
    if (!object.activeInHierarchy() || object.pendingDestroy()) return;
    const glm::mat4 world = parentWorld * localMatrix(object.transform());
    // Passed down to the children, so a mesh without a body of its own counts as moving when an
    // ancestor has one.
    const bool body = underBody || isDynamicBody(object);
    for (const auto& component : object.components()) {
        const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get());
        if (mesh == nullptr || component->pendingDestroy()) continue;
        // Counted before the enabled test, so meshCount includes hidden meshes.
        ++meshes_;
        if (!mesh->enabled()) continue;
        DrawItem item = itemFor(*mesh, world);
        item.castsBlobShadow = mesh->castShadows && !isFlat(mesh->shape);
        // Copied before the budget is applied: an item that later loses its blob shadow keeps this
        // flag.
        item.castsShadow = item.castsBlobShadow;
        if (item.castsBlobShadow) {
            if (body) {
                ++bodyCasters_;
            } else {
                // Stores an index, not a pointer, because the item is pushed below and growth may
                // move the vector's contents.
                staticCasters_.push_back(out.items.size());
            }
        }
        out.items.push_back(item);
    }
    for (const auto& child : object.children()) addTree(*child, world, body, out);
}

// Bodies that move always cast; fixed scenery casts while the renderer has casters to spare.
void SceneToRender::limitStaticCasters(RenderScene& out) {
    const std::size_t budget = static_cast<std::size_t>(kMaxBlobCasters);
    // The test comes first because the subtraction is unsigned and would wrap. With a budget of 64
    // and 60 moving casters, the first 4 fixed ones in walk order keep their blob.
    const std::size_t spare = bodyCasters_ >= budget ? 0 : budget - bodyCasters_;
    for (std::size_t i = spare; i < staticCasters_.size(); ++i) out.items[staticCasters_[i]].castsBlobShadow = false;
}

void SceneToRender::addParticles(Engine& engine, RenderScene& out) {
    const auto* animation = engine.module<AnimationModule>();
    if (!animation) return;
    for (const ParticleSystem* system : animation->particleSystems()) {
        if (system == nullptr || system->pendingDestroy() || !system->isActiveAndEnabled()) continue;
        const ParticleStyle style = styleOf(system->look);
        for (const Particle& p : system->particles()) out.particles.push_back({p.position, p.size, p.colour, p.rotation, style});
    }
}

}  // namespace engine
