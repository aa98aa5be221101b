#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/blob_shadow.h"
#include "engine/render/gl_api.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"
#include "tests/render/gl_test_context.h"

namespace engine::testing {
namespace {

constexpr glm::vec4 kFrameRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

DrawItem box(glm::vec3 position, glm::vec3 scale, glm::vec4 colour) {
    DrawItem item;
    item.shape = ShapeKind::Box;
    item.model = glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
    item.colour = colour;
    item.gloss = 0.0f;
    return item;
}

// A wide matt floor for shadows to fall on.
DrawItem greyFloor() {
    DrawItem floor;
    floor.shape = ShapeKind::Plane;
    floor.model = glm::scale(glm::mat4(1.0f), glm::vec3(20.0f));
    floor.colour = {0.7f, 0.7f, 0.7f, 1.0f};
    floor.gloss = 0.0f;
    return floor;
}

RenderScene sceneLookingAtOrigin() {
    RenderScene scene;
    scene.camera = RenderCamera::lookingAt({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 0.0f});
    scene.sky.top = {0.1f, 0.2f, 0.9f};
    scene.sky.bottom = {0.1f, 0.2f, 0.9f};
    return scene;
}

bool isFrameRed(const Rgba8& c) { return c.r > 140 && c.g < 60 && c.b < 60; }
bool isFrameGreen(const Rgba8& c) { return c.g > 230 && c.r < 20 && c.b < 20; }
bool isSky(const Rgba8& c) { return c.b > 180 && c.r < 60; }

class RendererFrameTest : public GlTest {};

TEST_F(RendererFrameTest, RedBoxInTheMiddleAndUiRectInTheBottomLeftCorner) {
    RenderScene scene = sceneLookingAtOrigin();
    scene.items.push_back(box({0, 0, 0}, glm::vec3(1.5f), kFrameRed));
    const Image frame = gl->drawFrame(scene, [](UiPainter& ui) { ui.rect({0, 0, 30, 30}, kGreen); });

    const int w = frame.width;
    const int h = frame.height;
    EXPECT_TRUE(isFrameRed(frame.at(w / 2, h / 2)));
    EXPECT_TRUE(isFrameGreen(frame.at(5, 5))) << "the UI origin is the bottom left";
    EXPECT_FALSE(isFrameGreen(frame.at(5, h - 6)));
    EXPECT_TRUE(isSky(frame.at(w / 2, h - 3)));
    EXPECT_TRUE(isSky(frame.at(w - 3, h / 2)));
}

// A green box inside a red one stays hidden only while the faces towards the camera are the
// ones drawn, which must hold for mirrored and turned model matrices too.
struct OrientationCase {
    const char* name;
    glm::mat4 model;
};
void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }


class RendererOrientationTest : public GlTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(RendererOrientationTest, OuterFacesHideWhatIsInside) {
    RenderScene scene = sceneLookingAtOrigin();
    DrawItem outer = box({0, 0, 0}, glm::vec3(1.0f), kFrameRed);
    outer.model = GetParam().model * glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
    scene.items.push_back(outer);
    scene.items.push_back(box({0, 0, 0}, glm::vec3(0.5f), kGreen));
    const Image frame = gl->drawFrame(scene);
    const Rgba8 centre = frame.at(frame.width / 2, frame.height / 2);
    EXPECT_TRUE(isFrameRed(centre)) << int(centre.r) << "," << int(centre.g) << "," << int(centre.b);
}

INSTANTIATE_TEST_SUITE_P(
    Models, RendererOrientationTest,
    ::testing::Values(OrientationCase{"Plain", glm::mat4(1.0f)},
                      OrientationCase{"MirroredX", glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f})},
                      OrientationCase{"TurnedHalfRound", glm::rotate(glm::mat4(1.0f), 3.14159f, {0.0f, 1.0f, 0.0f})},
                      OrientationCase{"UpsideDown", glm::rotate(glm::mat4(1.0f), 3.14159f, {1.0f, 0.0f, 0.0f})}),
    [](const auto& info) { return std::string(info.param.name); });

// Shadows: a grey floor and a box above it, lit from straight above.
struct ShadowCase {
    const char* name;
    float boxBottom;
    bool casts;
    bool expectShadow;
};
void PrintTo(const ShadowCase& c, std::ostream* os) { *os << c.name; }


class ShadowFrameTest : public GlTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowFrameTest, DarkensTheFloorOnlyUnderACasterAboveIt) {
    const ShadowCase& c = GetParam();
    RenderScene scene;
    scene.camera = RenderCamera::lookingAt({0.0f, 1.5f, -4.0f}, {0.0f, 0.0f, 0.0f});
    scene.light.direction = {0.0f, -1.0f, 0.0f};
    scene.items.push_back(greyFloor());
    DrawItem caster = box({0.0f, c.boxBottom + 0.5f, 0.0f}, glm::vec3(1.0f), kFrameRed);
    caster.castsBlobShadow = c.casts;
    caster.castsShadow = c.casts;
    scene.items.push_back(caster);

    const Image frame = gl->drawFrame(scene);
    // Just in front of the box's foot (visible below its front face) and far off to the side.
    const glm::ivec2 under = projectToPixel(scene.camera, {0.0f, 0.0f, -0.4f}, gl->size());
    const glm::ivec2 away = projectToPixel(scene.camera, {1.2f, 0.0f, -0.4f}, gl->size());
    ASSERT_LT(away.x, frame.width);
    const float shaded = luminance(frame.at(under.x, under.y));
    const float open = luminance(frame.at(away.x, away.y));
    if (c.expectShadow) {
        EXPECT_LT(shaded, open * 0.8f);
    } else {
        EXPECT_NEAR(shaded, open, 4.0f);
    }
}

// Only a shadow map gets this right: a tall post under a low sun throws its shadow a long way
// off, and nothing lies at its foot on the sun's side.
TEST_F(RendererFrameTest, ATallPostThrowsItsShadowAwayFromTheSun) {
    RenderScene scene;
    scene.camera = RenderCamera::lookingAt({0.0f, 4.0f, -6.0f}, {1.0f, 0.0f, 0.0f});
    scene.light.direction = glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f));
    scene.items.push_back(greyFloor());
    DrawItem post = box({0.0f, 1.0f, 0.0f}, {0.2f, 2.0f, 0.2f}, kFrameRed);
    post.castsShadow = true;
    post.castsBlobShadow = true;
    scene.items.push_back(post);

    const Image frame = gl->drawFrame(scene);
    const auto lum = [&](glm::vec3 p) {
        const glm::ivec2 px = projectToPixel(scene.camera, p, gl->size());
        return luminance(frame.at(px.x, px.y));
    };
    const float far = lum({1.6f, 0.0f, 0.0f});     // where the top of the post falls
    const float sunSide = lum({-0.6f, 0.0f, 0.0f});
    const float open = lum({1.6f, 0.0f, 1.2f});
    EXPECT_LT(far, open * 0.8f);
    EXPECT_NEAR(sunSide, open, 6.0f);
    EXPECT_GT(gl->renderer->lastStats().shadowCasters, 0);
}

// The map is redrawn before the frame that needs it: a moved caster's shadow moves with it at
// once, and the map kept for a scene at rest still matches it.
TEST_F(RendererFrameTest, AShadowMovesWithItsCasterInTheSameFrame) {
    RenderScene scene;
    scene.camera = RenderCamera::lookingAt({0.0f, 3.0f, -4.0f}, {0.0f, 0.0f, 0.0f});
    scene.light.direction = {0.0f, -1.0f, 0.0f};
    scene.items.push_back(greyFloor());
    DrawItem caster = box({-1.0f, 0.6f, 0.0f}, glm::vec3(0.6f), kFrameRed);
    caster.castsShadow = true;
    scene.items.push_back(caster);
    const auto shadeAt = [&](const Image& frame, glm::vec3 p) {
        const glm::ivec2 px = projectToPixel(scene.camera, p, gl->size());
        return luminance(frame.at(px.x, px.y));
    };
    // Under the box's front edge, seen below it: the box floats a little above the floor.
    const glm::vec3 left{-1.0f, 0.0f, -0.2f};
    const glm::vec3 right{1.0f, 0.0f, -0.2f};

    const Image first = gl->drawFrame(scene);
    EXPECT_LT(shadeAt(first, left), shadeAt(first, right) * 0.8f);
    scene.items[1].model = glm::scale(glm::translate(glm::mat4(1.0f), {1.0f, 0.6f, 0.0f}), glm::vec3(0.6f));
    const Image moved = gl->drawFrame(scene);
    EXPECT_LT(shadeAt(moved, right), shadeAt(moved, left) * 0.8f);
    const Image kept = gl->drawFrame(scene);
    EXPECT_EQ(gl->renderer->lastStats().shadowCasters, 0) << "a scene at rest keeps its map";
    EXPECT_NEAR(shadeAt(kept, right), shadeAt(moved, right), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Casters, ShadowFrameTest,
                         ::testing::Values(ShadowCase{"JustAbove", 0.15f, true, true},
                                           ShadowCase{"NotCasting", 0.15f, false, false},
                                           ShadowCase{"BelowTheFloor", -2.0f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What lies in front of a red box decides the middle pixel.
struct OverlayCase {
    const char* name;
    bool particle;     // a white square particle, else a see-through blue box
    float depth;       // z of the overlay; the red box's front face is at -0.75
    bool expectRed;    // hidden behind the box
};
void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.name; }


class OverlayFrameTest : public GlTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(OverlayFrameTest, BlendsInFrontAndHidesBehind) {
    const OverlayCase& c = GetParam();
    RenderScene scene = sceneLookingAtOrigin();
    scene.items.push_back(box({0, 0, 0}, glm::vec3(1.5f), kFrameRed));
    if (c.particle) {
        scene.particles.push_back({{0.0f, 0.0f, c.depth}, 0.6f, {1, 1, 1, 1}, 0.0f, ParticleStyle::Square});
    } else {
        scene.items.push_back(box({0.0f, 0.0f, c.depth}, {0.6f, 0.6f, 0.1f}, {0.0f, 0.0f, 1.0f, 0.5f}));
    }
    const Image frame = gl->drawFrame(scene);
    const Rgba8 m = frame.at(frame.width / 2, frame.height / 2);
    if (c.expectRed) {
        EXPECT_TRUE(isFrameRed(m));
    } else if (c.particle) {
        EXPECT_GT(m.g, 200);
        EXPECT_GT(m.b, 200);
    } else {
        EXPECT_GT(m.r, 50);
        EXPECT_GT(m.b, 80);
    }
}

INSTANTIATE_TEST_SUITE_P(Overlays, OverlayFrameTest,
                         ::testing::Values(OverlayCase{"ParticleInFront", true, -1.5f, false},
                                           OverlayCase{"ParticleBehind", true, 1.5f, true},
                                           OverlayCase{"GlassInFront", false, -1.5f, false},
                                           OverlayCase{"GlassBehind", false, 1.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class RenderScaleTest : public GlTest, public ::testing::WithParamInterface<float> {};

TEST_P(RenderScaleTest, ReducedResolutionStillFillsTheWholeFrame) {
    gl->renderer->setRenderScale(GetParam());
    RenderScene scene = sceneLookingAtOrigin();
    scene.items.push_back(box({0, 0, 0}, glm::vec3(1.5f), kFrameRed));
    const Image frame = gl->drawFrame(scene, [](UiPainter& ui) { ui.rect({0, 0, 30, 30}, kGreen); });
    EXPECT_TRUE(isFrameRed(frame.at(frame.width / 2, frame.height / 2)));
    EXPECT_TRUE(isSky(frame.at(frame.width - 3, frame.height - 3)));
    EXPECT_TRUE(isSky(frame.at(frame.width / 2, frame.height / 4)));
    EXPECT_TRUE(isFrameGreen(frame.at(5, 5)));
}

INSTANTIATE_TEST_SUITE_P(Scales, RenderScaleTest, ::testing::Values(1.0f, 0.5f, 0.3f));

// A slanted edge of a red box on a blue sky: multisampled, the pixels it crosses take mixed
// colours; without, every pixel is one or the other and the edge shows stairs.
class AntiAliasTest : public GlTest, public ::testing::WithParamInterface<float> {
protected:
    AntiAliasTest() : GlTest({240, 240}) {}
};

TEST_P(AntiAliasTest, SlantedEdgesBlendIntoTheBackground) {
    gl->renderer->setRenderScale(GetParam());
    RenderScene scene = sceneLookingAtOrigin();
    DrawItem slanted = box({0, 0, 0}, glm::vec3(2.0f, 2.0f, 0.1f), {1.0f, 0.0f, 0.0f, 1.0f});
    slanted.model = glm::rotate(glm::mat4(1.0f), 0.3f, {0.0f, 0.0f, 1.0f}) * slanted.model;
    scene.items.push_back(slanted);
    scene.ambient = glm::vec3(1.0f);
    const Image frame = gl->drawFrame(scene);
    int mixed = 0;
    int edgeRows = 0;
    for (int y = frame.height / 4; y < frame.height * 3 / 4; ++y) {
        // Along each row the first pixel that is not sky is where the box's left edge is.
        for (int x = 1; x < frame.width / 2; ++x) {
            if (isSky(frame.at(x, y))) continue;
            ++edgeRows;
            if (!isFrameRed(frame.at(x, y))) ++mixed;
            break;
        }
    }
    ASSERT_GT(edgeRows, frame.height / 3);
    EXPECT_GT(mixed, edgeRows / 2) << mixed << " of " << edgeRows << " edge pixels blended";
}

INSTANTIATE_TEST_SUITE_P(Scales, AntiAliasTest, ::testing::Values(1.0f, 0.65f));

TEST_F(RendererFrameTest, TexturesAreMadeOncePerDescription) {
    TextureCache& cache = gl->renderer->textures();
    TextureDesc stripes;
    stripes.kind = TextureKind::Stripes;
    stripes.primary = kFrameRed;
    TextureDesc other = stripes;
    other.repeat = 7;
    const std::size_t before = cache.size();
    const unsigned first = cache.glTexture(stripes);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(cache.glTexture(stripes), first);
    EXPECT_NE(cache.glTexture(other), first);
    EXPECT_EQ(cache.size(), before + 2);
}

// A frame is not held up by mipmaps: a new texture gets them before the next frame is drawn.
TEST_F(RendererFrameTest, NewTexturesGetTheirMipmapsBeforeTheNextFrame) {
    TextureCache& cache = gl->renderer->textures();
    gl->drawFrame(sceneLookingAtOrigin());
    TextureDesc checker;
    checker.kind = TextureKind::Stripes;
    checker.primary = kGreen;
    checker.repeat = 11;
    const unsigned id = cache.glTexture(checker);
    const auto minFilter = [id] {
        GLint filter = 0;
        glBindTexture(GL_TEXTURE_2D, id);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        glBindTexture(GL_TEXTURE_2D, 0);
        return filter;
    };
    EXPECT_EQ(cache.unbakedCount(), 1u);
    EXPECT_EQ(minFilter(), GL_LINEAR);  // complete and drawable as it is
    gl->drawFrame(sceneLookingAtOrigin());
    EXPECT_EQ(cache.unbakedCount(), 0u);
    EXPECT_EQ(minFilter(), GL_LINEAR_MIPMAP_LINEAR);
}

TEST_F(RendererFrameTest, CountsWhatItDrew) {
    RenderScene scene = sceneLookingAtOrigin();
    for (int i = 0; i < kMaxBlobCasters + 5; ++i) {
        DrawItem item = box({0, 0, 0}, glm::vec3(0.1f), kFrameRed);
        item.castsBlobShadow = true;
        item.castsShadow = true;
        scene.items.push_back(item);
    }
    scene.items.push_back(box({0, 0, 0}, glm::vec3(0.1f), {1, 0, 0, 0.5f}));
    scene.items.push_back(box({0, 0, 0}, glm::vec3(0.0f), kFrameRed));  // squashed flat: skipped
    scene.particles.resize(3);
    gl->drawFrame(scene);
    const RenderStats& stats = gl->renderer->lastStats();
    EXPECT_EQ(stats.opaqueItems, kMaxBlobCasters + 5);
    EXPECT_EQ(stats.transparentItems, 1);
    EXPECT_EQ(stats.particles, 3);
    // Every caster goes into the shadow map; the blob fallback is not needed.
    EXPECT_EQ(stats.shadowCasters, kMaxBlobCasters + 5);
    EXPECT_EQ(stats.blobCasters, 0);
}

// A start's first frame shows the sky alone straight in the window; later frames go through the
// multisampled target. A player must not see the switch.
TEST_F(RendererFrameTest, TheSkyAloneLooksTheSameInTheFirstFrameAsLater) {
    RenderScene scene = sceneLookingAtOrigin();
    scene.sky.top = {0.95f, 0.6f, 0.2f};
    scene.sky.bottom = {0.85f, 0.25f, 0.3f};
    const Image first = gl->drawFrame(scene);
    const Image second = gl->drawFrame(scene);
    const Image third = gl->drawFrame(scene);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first.at(first.width / 2, 2), first.at(first.width / 2, first.height - 3)) << "a gradient";
    EXPECT_EQ(first.rgba, second.rgba);
    EXPECT_EQ(second.rgba, third.rgba);
}

// What the first frame did not need (particles, the shadow map) is there in a later one.
struct LaterPassCase {
    const char* name;
    bool particle;  // else a box casting onto the floor
};
void PrintTo(const LaterPassCase& c, std::ostream* os) { *os << c.name; }

class LaterPassTest : public GlTest, public ::testing::WithParamInterface<LaterPassCase> {
protected:
    static constexpr glm::vec3 kParticleAt{0.0f, 0.4f, -0.6f};
};

TEST_P(LaterPassTest, DrawnInTheFramesAfterAFirstFrameWithoutThem) {
    RenderScene scene;
    scene.camera = RenderCamera::lookingAt({0.0f, 1.5f, -4.0f}, {0.0f, 0.0f, 0.0f});
    scene.light.direction = {0.0f, -1.0f, 0.0f};
    scene.items.push_back(greyFloor());
    gl->drawFrame(scene);
    gl->drawFrame(scene);
    if (GetParam().particle) {
        scene.particles.push_back({kParticleAt, 0.5f, {0, 1, 0, 1}, 0.0f, ParticleStyle::Square});
    } else {
        DrawItem caster = box({0.0f, 0.7f, 0.0f}, glm::vec3(1.0f), kFrameRed);
        caster.castsShadow = true;
        scene.items.push_back(caster);
    }
    const Image frame = gl->drawFrame(scene);
    EXPECT_EQ(gl->renderer->lastStats().blobCasters, 0) << "the shadow map, not the fallback";
    const glm::ivec2 under = projectToPixel(scene.camera, {0.0f, 0.0f, -0.4f}, gl->size());
    const glm::ivec2 away = projectToPixel(scene.camera, {1.2f, 0.0f, -0.4f}, gl->size());
    if (GetParam().particle) {
        const glm::ivec2 particle = projectToPixel(scene.camera, kParticleAt, gl->size());
        EXPECT_TRUE(isFrameGreen(frame.at(particle.x, particle.y)));
    } else {
        EXPECT_LT(luminance(frame.at(under.x, under.y)), luminance(frame.at(away.x, away.y)) * 0.8f);
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, LaterPassTest,
                         ::testing::Values(LaterPassCase{"Particles", true}, LaterPassCase{"ShadowMap", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
