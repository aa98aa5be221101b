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
    bool closed;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

float boxDistance(glm::vec3 p) { return std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}) - 0.5f; }
float sphereDistance(glm::vec3 p) { return glm::length(p) - 0.5f; }
float cylinderDistance(glm::vec3 p) {
    return std::max(glm::length(glm::vec2(p.x, p.z)) - 0.5f, std::abs(p.y) - 0.5f);
}
float capsuleDistance(glm::vec3 p) {
    return glm::length(p - glm::vec3(0.0f, std::clamp(p.y, -0.5f, 0.5f), 0.0f)) - 0.5f;
}
float planeDistance(glm::vec3 p) {
    return std::abs(p.y) + std::max(0.0f, std::max(std::abs(p.x), std::abs(p.z)) - 0.5f);
}

class ShapeMeshTest : public ::testing::TestWithParam<ShapeCase> {
protected:
    ShapeMesh mesh = buildShapeMesh(GetParam().shape);

    glm::vec3 at(std::size_t index) const { return mesh.vertices[mesh.indices[index]].position; }
};

TEST_P(ShapeMeshTest, VerticesLieOnTheUnitShapeWithOutwardUnitNormals) {
    ASSERT_FALSE(mesh.vertices.empty());
    for (const MeshVertex& v : mesh.vertices) {
        EXPECT_NEAR(GetParam().surfaceDistance(v.position), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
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
        ASSERT_GT(glm::length(face), 1e-7f) << "flat triangle " << i / 3;
        const glm::vec3 centroid = (at(i) + at(i + 1) + at(i + 2)) / 3.0f;
        const glm::vec3 outward = GetParam().shape == ShapeKind::Plane ? kUp : centroid;
        EXPECT_GT(glm::dot(face, outward), 0.0f) << "triangle " << i / 3;
    }
}

// Closed shapes have no holes: every edge borders exactly two triangles, once each way.
TEST_P(ShapeMeshTest, ClosedShapesHaveNoHoles) {
    if (!GetParam().closed) GTEST_SKIP() << "open by design";
    using Key = std::tuple<long, long, long>;
    const auto key = [](glm::vec3 p) {
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> directed;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            ++directed[{key(at(i + e)), key(at(i + (e + 1) % 3))}];
        }
    }
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1) << "edge used twice in one direction";
        const auto reverse = directed.find({edge.second, edge.first});
        EXPECT_TRUE(reverse != directed.end() && reverse->second == 1) << "edge without a neighbour";
    }
}

// On side faces a viewer outside sees u grow to the right and v grow upward, so labels read.
TEST_P(ShapeMeshTest, SideTexturesReadLeftToRightAndUpright) {
    if (GetParam().shape == ShapeKind::Plane) GTEST_SKIP() << "no side faces";
    int checked = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const glm::vec3 e1 = b.position - a.position;
        const glm::vec3 e2 = c.position - a.position;
        const glm::vec3 n = glm::cross(e1, e2);
        const glm::vec3 normal = glm::normalize(n);
        if (std::abs(normal.y) > 0.3f) continue;
        const auto gradient = [&](float fa, float fb, float fc) {
            return ((fb - fa) * glm::cross(e2, n) + (fc - fa) * glm::cross(n, e1)) / glm::dot(n, n);
        };
        const glm::vec3 du = gradient(a.uv.x, b.uv.x, c.uv.x);
        const glm::vec3 dv = gradient(a.uv.y, b.uv.y, c.uv.y);
        const glm::vec3 viewersRight = glm::cross(normal, kUp);  // left-handed axes
        EXPECT_GT(glm::dot(du, viewersRight), 0.0f) << "triangle " << i / 3;
        EXPECT_GT(glm::dot(dv, kUp), 0.0f) << "triangle " << i / 3;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeMeshTest,
                         ::testing::Values(ShapeCase{"Box", ShapeKind::Box, boxDistance, true},
                                           ShapeCase{"Sphere", ShapeKind::Sphere, sphereDistance, true},
                                           ShapeCase{"Cylinder", ShapeKind::Cylinder, cylinderDistance, true},
                                           ShapeCase{"Capsule", ShapeKind::Capsule, capsuleDistance, true},
                                           ShapeCase{"Plane", ShapeKind::Plane, planeDistance, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeMeshCylinderTest, TheLabelMiddleFacesACameraLookingAlongZ) {
    const ShapeMesh mesh = buildShapeMesh(ShapeKind::Cylinder);
    bool found = false;
    for (const MeshVertex& v : mesh.vertices) {
        if (std::abs(v.normal.y) < 0.5f && std::abs(v.uv.x - 0.25f) < 1e-4f) {
            EXPECT_LT(v.normal.z, -0.99f);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace engine
