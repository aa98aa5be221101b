/*
 * Checks what ray, sphere and plane queries report. The scene tests build shapes with the fixture
 * and query at once, without a step in between, so a query has to reflect the colliders as they
 * stand at the call. Expected distances run to the surface of a shape, which lies half an edge or
 * a radius in front of its centre. The plane tests need no engine and check plain arithmetic on a
 * Plane and a Ray.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/plane.h"
#include "physics_scene.h"

namespace physics_test {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Boxes half a metre deep along +z, made out of order so the nearest is not the first made.
class RayScene : public PhysicsScene {
protected:
    void SetUp() override {
        far = staticBox("far", {0, 0, 7}, {1, 1, 0.5f});
        near = staticBox("near", {0, 0, 3}, {1, 1, 0.5f});
        middle = staticBox("middle", {0, 0, 5}, {1, 1, 0.5f});
    }
    GameObject* far = nullptr;
    GameObject* near = nullptr;
    GameObject* middle = nullptr;
    // Starts at the origin with a unit direction, so a hit's distance equals its z.
    const Ray alongZ{{0, 0, 0}, {0, 0, 1}};
};

TEST_F(RayScene, NearestHitWins) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(alongZ, hit));
    EXPECT_EQ(hit.gameObject, near);
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
    // The box centre is at 3 and half its depth is 0.25, so the near face lies at 2.75.
    EXPECT_NEAR(hit.distance, 2.75f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 2.75f, 1e-3f);
    // The normal points out of the face, back against the ray.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

struct RayCase {
    const char* name;
    void (*change)(GameObject* near, GameObject* middle);
    float maxDistance;
    const char* expected;  // null: no hit
};

class RayRules : public RayScene, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayRules, DecideWhatTheRaySees) {
    const RayCase& c = GetParam();
    // Changes the scene right before the ray, with no step to bring the physics up to date.
    c.change(near, middle);
    RaycastHit hit;
    const bool any = Physics::Raycast(alongZ, hit, c.maxDistance);
    // A miss ends the test here, because hit.gameObject may not be read without a hit.
    if (!c.expected) {
        EXPECT_FALSE(any);
        return;
    }
    ASSERT_TRUE(any);
    EXPECT_EQ(hit.gameObject->name(), c.expected);
}

// With near out of the way the next face is middle's at 4.75, then far's at 6.75. The 2.7 limit
// ends 0.05 short of near's face.
INSTANTIATE_TEST_SUITE_P(
    Queries, RayRules,
    ::testing::Values(
        RayCase{"TriggersAreHit", [](GameObject* n, GameObject*) { n->GetComponent<BoxCollider>()->setIsTrigger(true); },
                kInf, "near"},
        RayCase{"SwitchedOffCollidersAreNot", [](GameObject* n, GameObject*) { n->GetComponent<BoxCollider>()->setEnabled(false); },
                kInf, "middle"},
        RayCase{"InactiveObjectsAreNot",
                [](GameObject* n, GameObject* m) {
                    n->SetActive(false);
                    m->SetActive(false);
                },
                kInf, "far"},
        RayCase{"MovedObjectsAreSeenWhereTheyAreNow",
                [](GameObject* n, GameObject*) { n->transform().setPosition({0, 5, 3}); }, kInf, "middle"},
        RayCase{"ShortRaysStopShort", [](GameObject*, GameObject*) {}, 2.7f, nullptr},
        RayCase{"BodiesAreHitToo",
                [](GameObject* n, GameObject*) {
                    // The collider is there first, without a body. Gaining one must not hide it
                    // from rays.
                    n->AddComponent<Rigidbody>()->setUseGravity(false);
                },
                kInf, "near"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RayScene, UnlimitedRaysReachFarAway) {
    // At y = 10 the ray passes well above the three boxes at y = 0. This box's near face is at 800
    // - 0.5 = 799.5, beyond the 500 limit tried below.
    staticBox("horizon", {0, 10, 800}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "horizon");
    EXPECT_NEAR(hit.distance, 799.5f, 0.05f);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 1}, 500.0f));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 0})) << "no direction, no hit";
}

TEST_F(RayScene, RaycastAllListsEveryHitNearestFirst) {
    const std::vector<RaycastHit> hits = Physics::RaycastAll(alongZ);
    std::vector<std::string> names;
    for (const RaycastHit& h : hits) names.push_back(h.gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"near", "middle", "far"}));
    EXPECT_LT(hits[0].distance, hits[1].distance);
    // The faces lie at 2.75, 4.75 and 6.75, so a limit of 6 keeps two.
    EXPECT_EQ(Physics::RaycastAll(alongZ, 6.0f).size(), 2u);
}

TEST_F(PhysicsScene, RayFindsTheChildColliderOfABody) {
    GameObject* parent = world().CreateObject("body");
    parent->transform().setPosition({0, 0, 5});
    parent->AddComponent<Rigidbody>()->setUseGravity(false);
    for (float x : {-1.0f, 1.0f}) {
        GameObject* part = world().CreateObject(x < 0 ? "left" : "right", parent);
        part->transform().setLocalPosition({x, 0, 0});
        part->AddComponent<SphereCollider>(0.3f);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 0, 0}, {0, 0, 1}, hit));
    // The hit names the child that carries the collider, while the rigidbody is the parent's. The
    // right sphere sits at (1, 0, 5), so the ray meets it at 5 - 0.3 = 4.7.
    EXPECT_EQ(hit.gameObject->name(), "right");
    EXPECT_EQ(hit.rigidbody, parent->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 4.7f, 1e-3f);
}

TEST_F(PhysicsScene, OverlapSphereFindsWhatTouchesIt) {
    staticBox("inside", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    staticBox("grazing", {1.05f, 0, 0}, {0.2f, 0.2f, 0.2f});  // its near face is 0.95 away
    staticBox("apart", {1.5f, 0, 0}, {0.2f, 0.2f, 0.2f});
    // This trigger reaches up to y = -0.65 and is found. The switched-off box after it lies wholly
    // inside the sphere and is not.
    GameObject* zone = staticBox("zone", {0, -0.9f, 0}, {0.5f, 0.5f, 0.5f});
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    GameObject* off = staticBox("off", {0, 0.5f, 0}, {0.2f, 0.2f, 0.2f});
    off->GetComponent<BoxCollider>()->setEnabled(false);
    GameObject* capsule = world().CreateObject("capsule");
    capsule->transform().setPosition({0, 0, 1.4f});
    // The length of 1.0 includes the round ends: 1.4 - 0.5 = 0.9.
    capsule->AddComponent<CapsuleCollider>(0.1f, 1.0f, CapsuleCollider::ZAxis);  // reaches to z = 0.9
    ball("rolling", {-0.8f, 0, 0}, 0.1f);
    std::vector<std::string> names;
    for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 1.0f)) names.push_back(c->gameObject()->name());
    // Sorted so that the comparison doesn't depend on the order in which colliders are found.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"capsule", "grazing", "inside", "rolling", "zone"}));
    // A zero radius finds nothing, even with its centre inside a box.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.0f).empty());
}

struct PlaneCase {
    const char* name;
    Ray ray;
    bool hits;
    float enter;
};

class PlaneRaycast : public ::testing::TestWithParam<PlaneCase> {};

// The aiming plane of the launcher: normal (0, 0, 1) at distance -5, which is z = 5.
TEST_P(PlaneRaycast, GivesTheDistanceAlongTheRay) {
    const Plane plane({0, 0, 1}, -5.0f);
    // Starts at a value no case expects, so the Parallel case shows that enter is written on a
    // miss too.
    float enter = 123.0f;
    EXPECT_EQ(plane.Raycast(GetParam().ray, enter), GetParam().hits);
    EXPECT_NEAR(enter, GetParam().enter, 1e-4f);
    // The same plane from a point on it: -(0 * 3 + 0 * 7 + 1 * 5) = -5.
    const Plane samePlane({0, 0, 1}, glm::vec3(3, 7, 5));
    EXPECT_FLOAT_EQ(samePlane.distance(), -5.0f);
}

// Slanted climbs from z = 1 to z = 5 at 0.8 per unit: 4 / 0.8 = 5. Behind is a miss, yet enter
// holds the signed distance, -5.
INSTANTIATE_TEST_SUITE_P(Queries, PlaneRaycast,
                         ::testing::Values(PlaneCase{"Ahead", {{0, 1, 0}, {0, 0, 1}}, true, 5.0f},
                                           PlaneCase{"Slanted", {{0, 0, 1}, {0, 0.6f, 0.8f}}, true, 5.0f},
                                           PlaneCase{"Behind", {{0, 0, 0}, {0, 0, -1}}, false, -5.0f},
                                           PlaneCase{"Parallel", {{0, 0, 0}, {1, 0, 0}}, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
