/*
 * Gives a renderer its own material the first time one is asked for to change, and exposes its
 * settings by name.
 */
#include "engine/anim/mesh_renderer.h"
#include "engine/object/reflector.h"

namespace engine {

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial = std::make_shared<Material>(sharedMaterial ? *sharedMaterial : Material{});
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

// Setting "color" goes through material(), so it splits off this renderer's copy; reading it does
// not.
void MeshRenderer::reflect(Reflector<MeshRenderer>& r) {
    r.field("shape", &MeshRenderer::shape)
        .field("castShadows", &MeshRenderer::castShadows)
        .property<std::string>("materialName",
                               [](const MeshRenderer& m) { return m.sharedMaterial ? m.sharedMaterial->name : std::string(); })
        .property<glm::vec4>(
            "color", [](const MeshRenderer& m) { return m.colour(); },
            [](MeshRenderer& m, glm::vec4 c) { m.material().color = c; });
}

}  // namespace engine
