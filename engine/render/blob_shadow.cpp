#include "engine/render/blob_shadow.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/shape_mesh.h"

namespace engine {
namespace {

// Half the width of the shape's shadow along an x/z direction: its support along that direction.
float supportAlong(const glm::mat4& model, glm::vec3 half, glm::vec2 dir) {
    float sum = 0.0f;
    for (int j = 0; j < 3; ++j) {
        const glm::vec2 column{model[j].x, model[j].z};
        sum += std::abs(glm::dot(column, dir)) * half[j];
    }
    return sum;
}

// How round the footprint's ends are, as a share of its smaller half extent.
float roundness(ShapeKind shape, const glm::mat4& model) {
    switch (shape) {
        case ShapeKind::Sphere:
        case ShapeKind::Capsule: return 1.0f;
        case ShapeKind::Cylinder: {
            const float len = glm::length(glm::vec3(model[1]));
            const float upright = len > 0.0f ? std::abs(model[1].y) / len : 1.0f;
            return 0.3f + 0.7f * upright;  // a standing can is a disc, a lying one nearly a rectangle
        }
        default: return 0.15f;
    }
}

}  // namespace

BlobCaster blobCasterFor(const DrawItem& item) {
    const glm::mat4& m = item.model;
    const glm::vec3 half = unitHalfExtents(item.shape);
    BlobCaster c;
    c.centre = {m[3].x, m[3].z};
    float verticalHalf = 0.0f;
    for (int j = 0; j < 3; ++j) verticalHalf += std::abs(m[j].y) * half[j];
    c.bottom = m[3].y - verticalHalf;

    // Orient the footprint along the longest shadow-casting axis of the shape.
    glm::vec2 longest{1.0f, 0.0f};
    float longestLength = 0.0f;
    for (int j = 0; j < 3; ++j) {
        const glm::vec2 column = glm::vec2(m[j].x, m[j].z) * half[j];
        const float len = glm::length(column);
        if (len > longestLength + 1e-5f) {
            longestLength = len;
            longest = column / len;
        }
    }
    c.axis = longest;
    const glm::vec2 across{-longest.y, longest.x};
    c.halfExtents = {supportAlong(m, half, longest), supportAlong(m, half, across)};
    c.cornerRadius = std::min(c.halfExtents.x, c.halfExtents.y) * roundness(item.shape, m);
    return c;
}

float footprintDistance(const BlobCaster& c, glm::vec2 xz) {
    const glm::vec2 d = xz - c.centre;
    const glm::vec2 local{glm::dot(d, c.axis), glm::dot(d, glm::vec2(-c.axis.y, c.axis.x))};
    const glm::vec2 q = glm::abs(local) - c.halfExtents + c.cornerRadius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - c.cornerRadius;
}

}  // namespace engine
