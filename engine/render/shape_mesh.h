#pragma once
// Triangle meshes of the unit shapes (sizes in render_scene.h). Triangles are wound so that
// cross(b - a, c - a) points out of the shape; texture u runs to the right and v upward as a
// viewer outside sees the side faces.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/render_scene.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct ShapeMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Smooth for the camera; coarse for the light's depth pass, where only the outline counts.
enum class MeshDetail { Smooth, Coarse };

ShapeMesh buildShapeMesh(ShapeKind shape, MeshDetail detail = MeshDetail::Smooth);

// Half the extent of the unit shape along each axis.
glm::vec3 unitHalfExtents(ShapeKind shape);

}  // namespace engine
