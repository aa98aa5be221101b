#pragma once
// Soft blob shadows: each caster is reduced to its footprint on the x/z plane (an oriented,
// rounded rectangle) and its lowest point; the scene shader darkens upward-facing surfaces
// below it, softer and fainter the higher the caster floats.
#include <glm/vec2.hpp>

#include "engine/render/render_scene.h"

namespace engine {

struct BlobCaster {
    glm::vec2 centre{0.0f};       // x, z
    glm::vec2 axis{1.0f, 0.0f};   // unit x/z direction of the first half extent
    glm::vec2 halfExtents{0.0f};  // along axis, across it
    float bottom = 0.0f;          // lowest world y
    float cornerRadius = 0.0f;    // equal to the smaller half extent: ellipse-like ends
};

inline constexpr int kMaxBlobCasters = 64;  // casters past this many cast nothing

BlobCaster blobCasterFor(const DrawItem& item);

// Signed distance from a world x/z point to the footprint's outline (negative inside).
float footprintDistance(const BlobCaster& caster, glm::vec2 xz);

}  // namespace engine
