#include "engine/render/shape_mesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// How finely round shapes are cut: the camera's meshes show smooth rims, the light's only a
// silhouette a few dozen shadow texels wide.
struct Detail {
    int segments;
    int rings;
};
constexpr Detail kSmooth{48, 24};
constexpr Detail kCoarse{16, 8};

class MeshWriter {
public:
    explicit MeshWriter(ShapeMesh& mesh) : mesh_(mesh) {}

    std::uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        mesh_.vertices.push_back({p, n, uv});
        return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
    }
    // Emits a triangle wound outward regardless of the order the caller thought of.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& va = mesh_.vertices[a];
        const glm::vec3 face = glm::cross(mesh_.vertices[b].position - va.position,
                                          mesh_.vertices[c].position - va.position);
        const glm::vec3 outward = va.normal + mesh_.vertices[b].normal + mesh_.vertices[c].normal;
        if (glm::dot(face, outward) >= 0.0f) {
            push(a, b, c);
        } else {
            push(a, c, b);
        }
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

private:
    void push(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_.indices.push_back(a);
        mesh_.indices.push_back(b);
        mesh_.indices.push_back(c);
    }
    ShapeMesh& mesh_;
};

// A flat square face: u along `right`, v along `up`, both unit axes of the face.
void addFace(MeshWriter& w, glm::vec3 centre, glm::vec3 normal, glm::vec3 right, glm::vec3 up,
             glm::vec2 halfSize) {
    const glm::vec3 r = right * halfSize.x;
    const glm::vec3 u = up * halfSize.y;
    const auto a = w.vertex(centre - r - u, normal, {0, 0});
    const auto b = w.vertex(centre + r - u, normal, {1, 0});
    const auto c = w.vertex(centre + r + u, normal, {1, 1});
    const auto d = w.vertex(centre - r + u, normal, {0, 1});
    w.quad(a, b, c, d);
}

// The viewer's right on a face seen from outside, in left-handed axes.
glm::vec3 rightOf(glm::vec3 normal, glm::vec3 up) { return glm::cross(normal, up); }

ShapeMesh buildBox() {
    ShapeMesh mesh;
    MeshWriter w(mesh);
    const glm::vec3 sides[] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    for (const auto& n : sides) addFace(w, n * 0.5f, n, rightOf(n, kUp), kUp, {0.5f, 0.5f});
    // Tops read with +z as "up" on the face, bottoms with -z, so a label on top is not mirrored.
    addFace(w, {0, 0.5f, 0}, kUp, rightOf(kUp, {0, 0, 1}), {0, 0, 1}, {0.5f, 0.5f});
    addFace(w, {0, -0.5f, 0}, -kUp, rightOf(-kUp, {0, 0, -1}), {0, 0, -1}, {0.5f, 0.5f});
    return mesh;
}

ShapeMesh buildPlane() {
    ShapeMesh mesh;
    MeshWriter w(mesh);
    addFace(w, {0, 0, 0}, kUp, rightOf(kUp, {0, 0, 1}), {0, 0, 1}, {0.5f, 0.5f});
    return mesh;
}

// The direction segment i of a round shape faces. u = i / segments grows to the right of a
// viewer outside, and u = 0.25 faces -z, so a camera looking along +z sees a label centred.
glm::vec3 ringDirection(int i, int segments) {
    const float a = glm::two_pi<float>() * (static_cast<float>(i) / static_cast<float>(segments) - 0.25f);
    return {glm::sin(a), 0.0f, -glm::cos(a)};
}
float ringU(int i, int segments) { return static_cast<float>(i) / static_cast<float>(segments); }

// Caps take the colour at the matching edge of the side texture, so a labelled can gets a
// lid in its rim colour instead of a squashed copy of the label.
void addCap(MeshWriter& w, float y, glm::vec3 normal, int segments) {
    const float v = y > 0.0f ? 0.995f : 0.005f;
    const auto centre = w.vertex({0, y, 0}, normal, {0.5f, v});
    std::uint32_t previous = 0;
    for (int i = 0; i <= segments; ++i) {
        const glm::vec3 d = ringDirection(i % segments, segments) * 0.5f;
        const auto vertex = w.vertex({d.x, y, d.z}, normal, {ringU(i, segments), v});
        if (i > 0) w.triangle(centre, previous, vertex);
        previous = vertex;
    }
}

ShapeMesh buildCylinder(Detail detail) {
    ShapeMesh mesh;
    MeshWriter w(mesh);
    const int n = detail.segments;
    std::uint32_t prevBottom = 0;
    std::uint32_t prevTop = 0;
    for (int i = 0; i <= n; ++i) {
        const glm::vec3 d = ringDirection(i % n, n);
        const auto bottom = w.vertex(d * 0.5f + glm::vec3(0, -0.5f, 0), d, {ringU(i, n), 0.0f});
        const auto top = w.vertex(d * 0.5f + glm::vec3(0, 0.5f, 0), d, {ringU(i, n), 1.0f});
        if (i > 0) w.quad(prevBottom, bottom, top, prevTop);
        prevBottom = bottom;
        prevTop = top;
    }
    addCap(w, 0.5f, kUp, n);
    addCap(w, -0.5f, -kUp, n);
    return mesh;
}

// A sphere of radius 0.5 split at the equator by `stretch`: the upper half moves up by
// stretch, the lower half down, which makes a capsule. v runs over the whole height.
ShapeMesh buildRound(float stretch, Detail detail) {
    ShapeMesh mesh;
    MeshWriter w(mesh);
    const int segments = detail.segments;
    const int rings = detail.rings;
    const float totalHeight = 1.0f + 2.0f * stretch;
    std::vector<std::uint32_t> previousRow;
    std::vector<std::uint32_t> row;
    for (int ring = 0; ring <= rings; ++ring) {
        const float lat = glm::pi<float>() * (static_cast<float>(ring) / static_cast<float>(rings) - 0.5f);
        const float y = 0.5f * glm::sin(lat);
        const float radius = 0.5f * glm::cos(lat);
        const float offset = ring * 2 <= rings ? -stretch : stretch;
        row.clear();
        for (int i = 0; i <= segments; ++i) {
            const glm::vec3 d = ringDirection(i % segments, segments);
            const glm::vec3 normal = glm::normalize(d * glm::cos(lat) + kUp * glm::sin(lat));
            const glm::vec3 p = d * radius + glm::vec3(0, y + offset, 0);
            row.push_back(w.vertex(p, normal, {ringU(i, segments), (p.y + totalHeight * 0.5f) / totalHeight}));
        }
        if (ring > 0) {
            for (int i = 0; i < segments; ++i) {
                // The rows next to the poles close in fans; their other half would be flat.
                if (ring != 1) w.triangle(previousRow[i], previousRow[i + 1], row[i + 1]);
                if (ring != rings) w.triangle(previousRow[i], row[i + 1], row[i]);
            }
        }
        if (ring * 2 == rings && stretch > 0.0f) {
            // The straight middle of a capsule: the equator once more, moved up.
            previousRow = row;
            row.clear();
            for (int i = 0; i <= segments; ++i) {
                const glm::vec3 d = ringDirection(i % segments, segments);
                const glm::vec3 p = d * 0.5f + glm::vec3(0, stretch, 0);
                row.push_back(w.vertex(p, d, {ringU(i, segments), (p.y + totalHeight * 0.5f) / totalHeight}));
            }
            for (int i = 0; i < segments; ++i) w.quad(previousRow[i], previousRow[i + 1], row[i + 1], row[i]);
        }
        std::swap(previousRow, row);
    }
    return mesh;
}

}  // namespace

ShapeMesh buildShapeMesh(ShapeKind shape, MeshDetail detail) {
    const Detail d = detail == MeshDetail::Smooth ? kSmooth : kCoarse;
    switch (shape) {
        case ShapeKind::Box: return buildBox();
        case ShapeKind::Cylinder: return buildCylinder(d);
        case ShapeKind::Sphere: return buildRound(0.0f, d);
        case ShapeKind::Capsule: return buildRound(0.5f, d);
        case ShapeKind::Plane: return buildPlane();
    }
    return buildBox();
}

glm::vec3 unitHalfExtents(ShapeKind shape) {
    switch (shape) {
        case ShapeKind::Capsule: return {0.5f, 1.0f, 0.5f};
        case ShapeKind::Plane: return {0.5f, 0.0f, 0.5f};
        default: return {0.5f, 0.5f, 0.5f};
    }
}

}  // namespace engine
