/*
 * Checks generated unit shapes by their geometry instead of by stored vertices: distance to the
 * ideal surface, winding, shared edges and the direction of texture coordinates. ShapeMeshTest
 * builds the mesh of one ShapeCase for each test and runs over smooth and coarse shapes.
 * ShapeSideTextureTest reuses that fixture for the smooth solids only. The standalone tests at the
 * end build their own meshes for rules that concern a single shape or compare two levels of
 * detail.
 */
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/render/shape_mesh.h"

namespace engine {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

struct ShapeCase {
    const char* name;
    ShapeKind shape;
    std::function<float(glm::vec3)> surfaceDistance;  // 0 on the unit shape's surface
    // False for a sheet, whose border edges have a triangle on one side only.
    bool closed;
    MeshDetail detail = MeshDetail::Smooth;
};

// GoogleTest finds this by argument-dependent lookup and shows the name in messages instead of the
// struct's raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// The largest coordinate decides: (0.5, 0.2, -0.3) gives 0.5 - 0.5 = 0, and the centre gives -0.5.
float boxDistance(glm::vec3 p) { return std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}) - 0.5f; }
float sphereDistance(glm::vec3 p) { return glm::length(p) - 0.5f; }
float cylinderDistance(glm::vec3 p) {
    // The larger of the side and cap distances: the middle of the top cap gives max(-0.5, 0) = 0,
    // so caps count as surface too.
    return std::max(glm::length(glm::vec2(p.x, p.z)) - 0.5f, std::abs(p.y) - 0.5f);
}
float capsuleDistance(glm::vec3 p) {
    // Measures to the nearest point of a core segment from y -0.5 to 0.5, so the capsule is 2
    // high: its tip (0, 1, 0) is 0.5 from the segment's end and gives 0.
    return glm::length(p - glm::vec3(0.0f, std::clamp(p.y, -0.5f, 0.5f), 0.0f)) - 0.5f;
}
float planeDistance(glm::vec3 p) {
    // Height off the plane plus the overshoot past the half width. Neither term can be negative,
    // so the sum is 0 only on the square itself; (0.7, 0, 0) gives 0.2.
    return std::abs(p.y) + std::max(0.0f, std::max(std::abs(p.x), std::abs(p.z)) - 0.5f);
}

class ShapeMeshTest : public ::testing::TestWithParam<ShapeCase> {
protected:
    // GetParam() can already be used while the fixture is being constructed.
    ShapeMesh mesh = buildShapeMesh(GetParam().shape, GetParam().detail);

    // Takes a place in the index list, not a vertex number, so i, i + 1 and i + 2 are the corners
    // of one triangle.
    glm::vec3 at(std::size_t index) const { return mesh.vertices[mesh.indices[index]].position; }
};

TEST_P(ShapeMeshTest, VerticesLieOnTheUnitShapeWithOutwardUnitNormals) {
    ASSERT_FALSE(mesh.vertices.empty());
    for (const MeshVertex& v : mesh.vertices) {
        EXPECT_NEAR(GetParam().surfaceDistance(v.position), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        // The solids are convex and centred on the origin, so a point's own position points
        // outward. On the plane it is at right angles to the normal and the dot product would be
        // 0, hence kUp.
        const glm::vec3 outward = GetParam().shape == ShapeKind::Plane ? kUp : v.position;
        EXPECT_GT(glm::dot(v.normal, outward), 0.0f);
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
        EXPECT_GE(v.uv.y, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
    }
}

TEST_P(ShapeMeshTest, TrianglesAreWoundOutwardAndNotFlat) {
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 face = glm::cross(at(i + 1) - at(i), at(i + 2) - at(i));
        // The cross product is twice the triangle's area long. A flat one, such as a quad
        // collapsed at a pole, has no direction to test.
        ASSERT_GT(glm::length(face), 1e-7f) << "flat triangle " << i / 3;
        const glm::vec3 centroid = (at(i) + at(i + 1) + at(i + 2)) / 3.0f;
        const glm::vec3 outward = GetParam().shape == ShapeKind::Plane ? kUp : centroid;
        EXPECT_GT(glm::dot(face, outward), 0.0f) << "triangle " << i / 3;
    }
}

// Neighbouring triangles agree on their winding; closed shapes also have no holes: every edge
// borders exactly two triangles, once each way.
TEST_P(ShapeMeshTest, EdgesAreSharedConsistently) {
    using Key = std::tuple<long, long, long>;
    // Compares positions instead of indices, since vertices may be repeated where normals or
    // texture coordinates differ. Rounding to 1e-4 joins them: 0.5 becomes 5000.
    const auto key = [](glm::vec3 p) {
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> directed;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            // Walks 0 to 1, 1 to 2 and 2 to 0. A neighbour with the same winding walks the shared
            // edge the other way and so lands under the reversed key.
            ++directed[{key(at(i + e)), key(at(i + (e + 1) % 3))}];
        }
    }
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1) << "edge used twice in one direction";
        if (!GetParam().closed) continue;
        const auto reverse = directed.find({edge.second, edge.first});
        EXPECT_TRUE(reverse != directed.end() && reverse->second == 1) << "edge without a neighbour";
    }
}

// The direction texture coordinates grow in across a triangle.
struct UvGradient {
    // Change of u per unit of position, lying in the triangle's plane.
    glm::vec3 u;
    glm::vec3 v;
    glm::vec3 normal;
};

UvGradient uvGradient(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
    const glm::vec3 e1 = b.position - a.position;
    const glm::vec3 e2 = c.position - a.position;
    const glm::vec3 n = glm::cross(e1, e2);
    const auto gradient = [&](float fa, float fb, float fc) {
        // The gradient that gives fb - fa along e1 and fc - fa along e2. With e1 = (1,0,0), e2 =
        // (0,1,0) and f rising by 1 only towards b, it is (1,0,0). A flat triangle would divide by
        // zero.
        return ((fb - fa) * glm::cross(e2, n) + (fc - fa) * glm::cross(n, e1)) / glm::dot(n, n);
    };
    return {gradient(a.uv.x, b.uv.x, c.uv.x), gradient(a.uv.y, b.uv.y, c.uv.y), glm::normalize(n)};
}

class ShapeSideTextureTest : public ShapeMeshTest {};

// On side faces a viewer outside sees u grow to the right and v grow upward, so labels read.
TEST_P(ShapeSideTextureTest, ReadsLeftToRightAndUpright) {
    int checked = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const UvGradient g = uvGradient(a, b, c);
        // Leaves out caps and any face tilted more than about 17 degrees from upright, where "up
        // the side" means little.
        if (std::abs(g.normal.y) > 0.3f) continue;
        // For a face with normal -z this gives +x, which is on the right of a camera looking along
        // +z.
        const glm::vec3 viewersRight = glm::cross(g.normal, kUp);  // left-handed axes
        EXPECT_GT(glm::dot(g.u, viewersRight), 0.0f) << "triangle " << i / 3;
        EXPECT_GT(glm::dot(g.v, kUp), 0.0f) << "triangle " << i / 3;
        ++checked;
    }
    // Without this the test would pass if every triangle had been skipped.
    EXPECT_GT(checked, 0);
}

const ShapeCase kBox{"Box", ShapeKind::Box, boxDistance, true};
const ShapeCase kSphere{"Sphere", ShapeKind::Sphere, sphereDistance, true};
const ShapeCase kCylinder{"Cylinder", ShapeKind::Cylinder, cylinderDistance, true};
const ShapeCase kCapsule{"Capsule", ShapeKind::Capsule, capsuleDistance, true};
const ShapeCase kPlane{"Plane", ShapeKind::Plane, planeDistance, false};
// The light's meshes: a shadow with a hole or a face turned inward would show.
const ShapeCase kCoarseSphere{"CoarseSphere", ShapeKind::Sphere, sphereDistance, true, MeshDetail::Coarse};
// Coarse shapes meet the same 1e-4 limit because only vertices are measured; the flat faces
// between them may cut inside the curve.
const ShapeCase kCoarseCylinder{"CoarseCylinder", ShapeKind::Cylinder, cylinderDistance, true, MeshDetail::Coarse};
const ShapeCase kCoarseCapsule{"CoarseCapsule", ShapeKind::Capsule, capsuleDistance, true, MeshDetail::Coarse};

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeMeshTest,
                         ::testing::Values(kBox, kSphere, kCylinder, kCapsule, kPlane, kCoarseSphere, kCoarseCylinder,
                                           kCoarseCapsule),
                         [](const auto& info) { return std::string(info.param.name); });
// The plane is left out: it has no side faces, so checked would stay 0 and fail.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeSideTextureTest, ::testing::Values(kBox, kSphere, kCylinder, kCapsule),
                         [](const auto& info) { return std::string(info.param.name); });

// Seen from above with +z as up, the plane's texture reads like a sheet of paper on the floor.
TEST(ShapeMeshPlaneTest, TextureReadsFromAbove) {
    const ShapeMesh mesh = buildShapeMesh(ShapeKind::Plane);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const UvGradient g = uvGradient(mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                                        mesh.vertices[mesh.indices[i + 2]]);
        EXPECT_GT(g.u.x, 0.0f);
        EXPECT_GT(g.v.z, 0.0f);
    }
}

// The depth pass from the light draws every caster again; its round shapes cost a fraction.
TEST(ShapeMeshDetailTest, CoarseRoundShapesHaveAThirdOfTheTrianglesAtMost) {
    for (const ShapeKind shape : {ShapeKind::Sphere, ShapeKind::Cylinder, ShapeKind::Capsule}) {
        const auto smooth = buildShapeMesh(shape, MeshDetail::Smooth).indices.size();
        const auto coarse = buildShapeMesh(shape, MeshDetail::Coarse).indices.size();
        // Multiplying avoids integer division: 300 smooth indices allow at most 100 coarse ones.
        // Both lists hold three indices per triangle, so the ratio is the same.
        EXPECT_LE(coarse * 3, smooth) << static_cast<int>(shape);
    }
}

TEST(ShapeMeshCylinderTest, TheLabelMiddleFacesACameraLookingAlongZ) {
    const ShapeMesh mesh = buildShapeMesh(ShapeKind::Cylinder);
    bool found = false;
    for (const MeshVertex& v : mesh.vertices) {
        // u = 0.25 is the middle of the label copy in the first half of the texture; the normal
        // test keeps the caps out.
        if (std::abs(v.normal.y) < 0.5f && std::abs(v.uv.x - 0.25f) < 1e-4f) {
            EXPECT_LT(v.normal.z, -0.99f);
            found = true;
        }
    }
    // The cylinder needs a side vertex exactly at u = 0.25; a segment count that puts none there
    // fails here.
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace engine
