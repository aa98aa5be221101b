/*
 * Builds small worlds of game objects and checks the RenderScene made from them: camera framing,
 * mesh items, blob shadow flags and particles. Tests fill the fixture's engine, call build() and
 * then read the shared scene. Items are mostly found again by their material colour, so renderers
 * that must be told apart get different colours. Scene and bridge last for the whole test, so
 * values set before build(), or a second build(), show what is kept and what is replaced.
 */
#include "engine/render/scene_to_render.h"

#include <gtest/gtest.h>

#include "engine/anim/mesh_renderer.h"
#include "engine/anim/particle_system.h"
#include "engine/camera/camera.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/blob_shadow.h"
#include "engine/runtime/engine.h"

namespace engine::testing {
namespace {

// Allows an absolute difference of 1e-5 per element, because matrices reached by different routes
// round differently. That suits the small poses used here: near 8, neighbouring floats are already
// about 1e-6 apart.
bool near(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > 1e-5f) return false;
    return true;
}

class SceneToRenderTest : public ::testing::Test {
protected:
    GameObject& object(const std::string& name, GameObject* parent = nullptr) {
        return *engine.world().CreateObject(name, parent);
    }
    // Hands over a material explicitly, so a test can write to sharedMaterial->color straight
    // away.
    MeshRenderer& mesh(const std::string& name, MeshShape shape = MeshShape::Box, GameObject* parent = nullptr) {
        return *object(name, parent).AddComponent<MeshRenderer>(shape, MakeMaterial(name));
    }
    // Passes the same scene in each time rather than a fresh one; the tests on keeping the last
    // framing and on rebuilding depend on that.
    const RenderScene& build() {
        bridge.build(engine, scene);
        return scene;
    }
    // Returns the first exact match, or null if there is none. Exact comparison works because
    // colours are expected to arrive unchanged. The pointer leads into scene.items, so don't use
    // it after another build().
    const DrawItem* itemWithColour(const glm::vec4& colour) const {
        for (const auto& item : scene.items)
            if (item.colour == colour) return &item;
        return nullptr;
    }

    Engine engine;
    SceneToRender bridge;
    RenderScene scene;
};

TEST_F(SceneToRenderTest, TheMainCameraFramesTheSceneAndTintsTheSky) {
    GameObject& eye = object("Main Camera");
    // The tag is what makes this the main camera. The untagged one has a field of view of 90, so
    // reading 48 back shows which was chosen.
    eye.setTag(Camera::kMainCameraTag);
    eye.transform().setPosition({0.0f, 1.6f, -1.5f});
    eye.transform().setEulerAngles({12.0f, 5.0f, 0.0f});
    Camera& camera = *eye.AddComponent<Camera>();
    camera.fieldOfView = 48.0f;
    camera.nearClipPlane = 0.2f;
    camera.farClipPlane = 120.0f;
    // Each channel has its own value, so swapped channels would show in the sky colour.
    camera.backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
    object("Other Camera").AddComponent<Camera>()->fieldOfView = 90.0f;  // untagged: not the main one

    build();
    EXPECT_TRUE(bridge.hadCamera());
    EXPECT_EQ(scene.camera.position, eye.transform().position());
    // The dot product of two unit quaternions is 1 when they are the same rotation with the same
    // sign.
    EXPECT_NEAR(glm::dot(scene.camera.rotation, eye.transform().rotation()), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(scene.camera.fovYDegrees, 48.0f);
    EXPECT_FLOAT_EQ(scene.camera.nearPlane, 0.2f);
    EXPECT_FLOAT_EQ(scene.camera.farPlane, 120.0f);
    // The renderer's matrices are the camera's own.
    EXPECT_TRUE(near(scene.camera.viewMatrix(), camera.viewMatrix()));
    EXPECT_EQ(scene.sky.top, glm::vec3(0.2f, 0.4f, 0.6f));
    EXPECT_GT(scene.sky.bottom.r, scene.sky.top.r) << "the horizon is lighter";
    EXPECT_LE(scene.fog.end, 120.0f) << "fog never hides what the far plane still shows";
}

TEST_F(SceneToRenderTest, WithoutACameraTheLastFramingStays) {
    // Stands for the framing of an earlier frame: with no camera in the world, build() must leave
    // it alone.
    scene.camera.position = {1.0f, 2.0f, 3.0f};
    build();
    EXPECT_FALSE(bridge.hadCamera());
    EXPECT_EQ(scene.camera.position, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(SceneToRenderTest, DrawsEnabledRenderersOfActiveObjectsAtTheirWorldPose) {
    GameObject& table = object("Table");
    table.transform().setPosition({0.0f, 0.8f, 6.0f});
    // A turn and an uneven scale on the parent make the children's world matrices depend on the
    // whole chain Table, Top, Can; using only local poses would fail below.
    table.transform().setEulerAngles({0.0f, 30.0f, 0.0f});
    table.transform().setLocalScale({2.0f, 1.0f, 1.5f});
    MeshRenderer& top = mesh("Top", MeshShape::Box, &table);
    top.transform().setLocalPosition({0.0f, 0.1f, 0.0f});
    top.sharedMaterial->color = {0.6f, 0.4f, 0.2f, 1.0f};
    MeshRenderer& can = mesh("Can", MeshShape::Cylinder, top.gameObject());
    can.transform().setLocalPosition({0.3f, 0.5f, -0.2f});
    can.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    can.sharedMaterial->color = {1.0f, 0.0f, 0.0f, 1.0f};

    MeshRenderer& hidden = mesh("Hidden", MeshShape::Sphere);
    hidden.sharedMaterial->color = {0.0f, 1.0f, 0.0f, 1.0f};
    hidden.gameObject()->SetActive(false);
    // Not deactivated itself: it must drop out only because its parent is inactive.
    MeshRenderer& underHidden = mesh("UnderHidden", MeshShape::Sphere, hidden.gameObject());
    underHidden.sharedMaterial->color = {0.0f, 0.0f, 1.0f, 1.0f};
    MeshRenderer& switchedOff = mesh("Off", MeshShape::Capsule);
    switchedOff.sharedMaterial->color = {1.0f, 1.0f, 0.0f, 1.0f};
    // Switches off the component while its object stays active, the case that meshCount() still
    // counts.
    switchedOff.setEnabled(false);

    build();
    // Five renderers were made: Hidden and UnderHidden are inactive and Off is disabled, which
    // leaves Top and Can.
    ASSERT_EQ(scene.items.size(), 2u);
    const DrawItem* topItem = itemWithColour(top.sharedMaterial->color);
    const DrawItem* canItem = itemWithColour(can.sharedMaterial->color);
    // Stops the test here, since both pointers are dereferenced below.
    ASSERT_TRUE(topItem && canItem);
    EXPECT_EQ(topItem->shape, ShapeKind::Box);
    EXPECT_EQ(canItem->shape, ShapeKind::Cylinder);
    EXPECT_TRUE(near(topItem->model, top.transform().localToWorld()));
    EXPECT_TRUE(near(canItem->model, can.transform().localToWorld()));
    EXPECT_EQ(bridge.meshCount(), 3u) << "renderers on active objects are counted, switched off or not";

    // The scene is rebuilt, not added to.
    can.gameObject()->SetActive(false);
    build();
    // Only Top is left; adding to the old list would give 2 + 1 = 3.
    EXPECT_EQ(scene.items.size(), 1u);
}

TEST_F(SceneToRenderTest, MaterialsGiveColourTextureAndShine) {
    // Gets no material at all, so it must come out opaque white and without texture.
    MeshRenderer& plain = *object("Plain").AddComponent<MeshRenderer>(MeshShape::Box);
    MeshRenderer& labelled = mesh("Labelled", MeshShape::Cylinder);
    Material& m = labelled.material();
    // The alpha of 0.5 must survive too, as the whole vec4 is compared.
    m.color = {0.9f, 0.9f, 0.9f, 0.5f};
    m.mainTexture.kind = TextureKind::Label;
    m.mainTexture.label = "TIN";
    m.mainTextureScale = {2.0f, 1.0f};
    m.glossiness = 0.8f;
    (void)plain;

    build();
    ASSERT_EQ(scene.items.size(), 2u);
    // Read by position, so this also expects items in the order their objects were created.
    const DrawItem& white = scene.items[0];
    EXPECT_EQ(white.colour, glm::vec4(1.0f));
    EXPECT_EQ(white.texture.kind, TextureKind::None);
    const DrawItem& can = scene.items[1];
    EXPECT_EQ(can.colour, m.color);
    EXPECT_EQ(can.texture, m.mainTexture);
    EXPECT_EQ(can.uvScale, glm::vec2(2.0f, 1.0f));
    EXPECT_FLOAT_EQ(can.gloss, 0.8f);
}

TEST_F(SceneToRenderTest, AQuadStandsUpFacingTheCamera) {
    // A quad is drawn with the Plane shape, which lies flat with its normal along +y. Its model
    // matrix therefore needs an extra turn that takes +y to -z and the plane's +z to up.
    MeshRenderer& quad = mesh("Poster", MeshShape::Quad);
    quad.transform().setPosition({0.0f, 2.0f, 8.0f});
    build();
    ASSERT_EQ(scene.items.size(), 1u);
    const DrawItem& item = scene.items[0];
    EXPECT_EQ(item.shape, ShapeKind::Plane);
    // With w = 0 the matrix turns and scales the direction but leaves out the translation.
    const glm::vec3 normal = glm::normalize(glm::vec3(item.model * glm::vec4(0.0f, 1.0f, 0.0f, 0.0f)));
    EXPECT_NEAR(normal.z, -1.0f, 1e-5f) << "faces -z, towards a camera looking +z";
    // Not normalised, so this checks the height of 1 as well as the direction.
    const glm::vec3 up = glm::vec3(item.model * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(up.y, 1.0f, 1e-5f) << "its height runs up the screen";
    // Column 3 holds the translation, which the extra turn must not disturb.
    EXPECT_EQ(glm::vec3(item.model[3]), glm::vec3(0.0f, 2.0f, 8.0f));
}

TEST_F(SceneToRenderTest, BlobShadowsFollowTheShapeAndTheFlag) {
    struct Case {
        const char* name;
        MeshShape shape;
        bool castShadows;
        // The expected result, as opposed to the flag above: flat shapes get no blob even with
        // castShadows on.
        bool shadow;
    };
    const Case cases[] = {
        {"box", MeshShape::Box, true, true},
        {"ball", MeshShape::Sphere, true, true},
        {"flag off", MeshShape::Cylinder, false, false},
        {"floor", MeshShape::Plane, true, false},
        {"poster", MeshShape::Quad, true, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        MeshRenderer& m = mesh(cases[i].name, cases[i].shape);
        m.castShadows = cases[i].castShadows;
        // Puts the case's index into red, such as 0.3 for "floor". The lookup below repeats the
        // same expression, so the floats match exactly.
        m.sharedMaterial->color = glm::vec4(static_cast<float>(i) / 10.0f, 0.0f, 0.0f, 1.0f);
    }
    build();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const DrawItem* item = itemWithColour(glm::vec4(static_cast<float>(i) / 10.0f, 0.0f, 0.0f, 1.0f));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->castsBlobShadow, cases[i].shadow);
    }
}

TEST_F(SceneToRenderTest, MovingBodiesKeepTheirShadowsWhenCastersRunShort) {
    // More scenery than the renderer has shadows for, built before the bodies.
    for (int i = 0; i < kMaxBlobCasters; ++i) mesh("Crate" + std::to_string(i));
    GameObject& kinematic = object("Mover");
    kinematic.AddComponent<Rigidbody>()->setIsKinematic(true);
    mesh("MoverLook", MeshShape::Box, &kinematic);
    constexpr int kBalls = 6;
    // The balls come last on purpose: handing out shadows in creation order would use them all up
    // on the crates.
    for (int i = 0; i < kBalls; ++i) {
        GameObject& ball = object("Ball" + std::to_string(i));
        ball.AddComponent<Rigidbody>();
        MeshRenderer& look = mesh("Look", MeshShape::Sphere, &ball);  // the look is a child of the body
        look.sharedMaterial->color = {0.0f, 0.0f, 1.0f, 1.0f};
    }

    build();
    int casters = 0;
    int ballCasters = 0;
    for (const auto& item : scene.items) {
        casters += item.castsBlobShadow ? 1 : 0;
        if (item.colour == glm::vec4(0.0f, 0.0f, 1.0f, 1.0f) && item.castsBlobShadow) ++ballCasters;
    }
    EXPECT_EQ(ballCasters, kBalls);
    // There are kMaxBlobCasters crates, one mover and six balls, seven more than the limit, so
    // exactly seven pieces of scenery go without.
    EXPECT_EQ(casters, kMaxBlobCasters) << "the fixed and kinematic scenery share what is left";
}

TEST_F(SceneToRenderTest, LiveParticlesOfEnabledEffectsAreDrawn) {
    GameObject& confetti = object("Confetti");
    confetti.transform().setPosition({0.0f, 3.0f, 5.0f});
    ParticleSystem& burst = *confetti.AddComponent<ParticleSystem>();
    burst.look = ParticleSystem::Look::Square;
    burst.startSize = 0.07f;
    // No time passes between emitting and building, so all 12 should still be live.
    burst.Emit(12);
    ParticleSystem& off = *object("Dust").AddComponent<ParticleSystem>();
    off.Emit(5);
    // Its five particles were emitted first, so a count of 17 would mean inactive effects are
    // drawn.
    off.gameObject()->SetActive(false);

    build();
    ASSERT_EQ(scene.particles.size(), 12u);
    for (std::size_t i = 0; i < scene.particles.size(); ++i) {
        const QuadParticle& q = scene.particles[i];
        // Compared index by index, so the build must keep the system's order.
        const Particle& p = burst.particles()[i];
        EXPECT_EQ(q.style, ParticleStyle::Square);
        EXPECT_EQ(q.position, p.position);
        EXPECT_FLOAT_EQ(q.size, p.size);
        EXPECT_EQ(q.colour, p.colour);
    }
}

}  // namespace
}  // namespace engine::testing
