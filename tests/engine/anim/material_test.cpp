/*
 * Checks that renderers given one material share it until one of them asks for its own. Two
 * objects take the same pointer and a clone of the first makes a third holder; edits to the
 * material are then read back through the renderers. The order matters: textures are set while all
 * three still share, then the second splits off, and a last edit must reach the clone but not the
 * second.
 */
#include <gtest/gtest.h>

#include "engine/anim/mesh_renderer.h"
#include "engine/object/game_object.h"
#include "engine/runtime/engine.h"

using namespace engine;

namespace {
TextureDesc texture(TextureKind kind) {
    TextureDesc d;
    d.kind = kind;
    return d;
}
}  // namespace

TEST(MaterialTest, SharedMaterialChangesEveryHolderUntilOneTakesItsOwn) {
    Engine engine;
    SharedMaterial ball = MakeMaterial("Ball", {1, 1, 1, 1}, texture(TextureKind::Stripes));
    auto* first = engine.world().CreateObject("Ball1")->AddComponent<MeshRenderer>(MeshShape::Sphere, ball);
    auto* second = engine.world().CreateObject("Ball2")->AddComponent<MeshRenderer>(MeshShape::Sphere, ball);
    GameObject* clone = Instantiate(*first->gameObject());
    auto* third = clone->GetComponent<MeshRenderer>();

    const TextureDesc skin = texture(TextureKind::Checker);
    const TextureDesc bumps = texture(TextureKind::Noise);
    ball->SetTexture(Material::kMainTexture, skin);
    ball->SetTexture(Material::kNormalMap, bumps);
    for (MeshRenderer* r : {first, second, third}) {
        EXPECT_EQ(r->sharedMaterial->mainTexture, skin);
        EXPECT_EQ(r->sharedMaterial->normalMap(), bumps);
    }

    second->material().color = {1, 0, 0, 1};  // its own copy from here on
    EXPECT_EQ(second->colour(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(first->colour(), glm::vec4(1, 1, 1, 1));
    // The copy starts from the shared material's state, so the normal map set before the split is
    // still there.
    EXPECT_EQ(second->sharedMaterial->normalMap(), bumps);
    ball->color = {0, 1, 0, 1};
    EXPECT_EQ(third->colour(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(second->colour(), glm::vec4(1, 0, 0, 1));

    EXPECT_FALSE(ball->HasTexture("_DetailTex"));
    EXPECT_EQ(ball->GetTexture("_DetailTex").kind, TextureKind::None);
}
