#pragma once
// Draws a unit primitive shape scaled by the object's transform, with a shared material.
// Unit shapes: Box 1x1x1, Sphere diameter 1, Cylinder diameter 1 height 1 (axis y),
// Capsule diameter 1 height 2 (axis y), Plane 1x1 in x/z facing +y, Quad 1x1 in x/y facing -z.
#include "engine/anim/animatable.h"
#include "engine/anim/material.h"
#include "engine/object/component.h"

namespace engine {

enum class MeshShape { Box, Cylinder, Sphere, Capsule, Plane, Quad };

class MeshRenderer : public Component, public AnimatedColour {
    TT_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshShape shape, SharedMaterial material = nullptr)
        : shape(shape), sharedMaterial(std::move(material)) {}
    // A copy shares the material it was drawn with, and makes its own on first material() call.
    MeshRenderer(const MeshRenderer& other)
        : Component(other), AnimatedColour(other), shape(other.shape), sharedMaterial(other.sharedMaterial),
          castShadows(other.castShadows) {}

    MeshShape shape = MeshShape::Box;
    // Shared between every renderer holding it; nullptr draws plain white.
    SharedMaterial sharedMaterial;
    bool castShadows = true;
    // Visibility is the component's enabled switch (setEnabled / "enabled").

    // This renderer's own copy of the material, made on first use (other holders keep theirs).
    Material& material();
    glm::vec4 colour() const { return sharedMaterial ? sharedMaterial->color : glm::vec4(1.0f); }

    glm::vec4 animatedColour() const override { return colour(); }
    void setAnimatedColour(const glm::vec4& c) override { material().color = c; }

    static void reflect(Reflector<MeshRenderer>& r);

private:
    bool ownsMaterial_ = false;
};

}  // namespace engine
