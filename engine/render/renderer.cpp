#include "engine/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/log/log.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/gl_resources.h"
#include "engine/render/scene_shaders.h"
#include "engine/render/shape_mesh.h"
#include "engine/render/texture_cache.h"
#include "engine/render/window.h"

namespace engine {
namespace {

static_assert(shaders::kMaxCastersInShader == kMaxBlobCasters);

struct ShapeBuffers {
    GlVertexArray vao;
    GlBuffer vertices;
    GlBuffer indices;
    GLsizei indexCount = 0;
};

ShapeBuffers uploadShape(ShapeKind shape, MeshDetail detail) {
    const ShapeMesh mesh = buildShapeMesh(shape, detail);
    ShapeBuffers b{makeVertexArray(), makeBuffer(), makeBuffer(), static_cast<GLsizei>(mesh.indices.size())};
    glBindVertexArray(b.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
    return b;
}

// The light's pass draws every caster of a shape in one call, a model matrix per instance.
struct CasterBuffers {
    ShapeBuffers shape;
    GlBuffer instances = makeBuffer();
    std::size_t capacity = 0;
};

CasterBuffers uploadCaster(ShapeKind shape) {
    CasterBuffers c{uploadShape(shape, MeshDetail::Coarse)};
    glBindVertexArray(c.shape.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, c.instances.get());
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        glVertexAttribDivisor(3 + column, 1);
    }
    glBindVertexArray(0);
    return c;
}

// Points the model matrix attribute at the first instance of a run in the bound buffer.
void pointAtInstances(std::size_t first) {
    const auto stride = static_cast<GLsizei>(sizeof(glm::mat4));
    for (GLuint column = 0; column < 4; ++column) {
        const std::size_t offset = first * sizeof(glm::mat4) + column * sizeof(glm::vec4);
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    }
}

struct ParticleInstance {
    glm::vec4 centreSize;
    glm::vec4 colour;
    glm::vec2 rotationStyle;
};

struct SceneUniforms {
    GLint model, normalMatrix, viewProjection, uvScale, texture, colour, gloss;
    GLint lightDirection, lightColour, ambient, cameraPosition;
    GLint fogEnabled, fogColour, fogRange;
    GLint shadowStrength, shadowSlant, casterCount, casterA, casterB;
    GLint shadowMapOn, shadowMap, lightViewProjection, shadowCorner, shadowBias;

    explicit SceneUniforms(GLuint p)
        : model(glGetUniformLocation(p, "uModel")),
          normalMatrix(glGetUniformLocation(p, "uNormalMatrix")),
          viewProjection(glGetUniformLocation(p, "uViewProjection")),
          uvScale(glGetUniformLocation(p, "uUvScale")),
          texture(glGetUniformLocation(p, "uTexture")),
          colour(glGetUniformLocation(p, "uColour")),
          gloss(glGetUniformLocation(p, "uGloss")),
          lightDirection(glGetUniformLocation(p, "uLightDirection")),
          lightColour(glGetUniformLocation(p, "uLightColour")),
          ambient(glGetUniformLocation(p, "uAmbient")),
          cameraPosition(glGetUniformLocation(p, "uCameraPosition")),
          fogEnabled(glGetUniformLocation(p, "uFogEnabled")),
          fogColour(glGetUniformLocation(p, "uFogColour")),
          fogRange(glGetUniformLocation(p, "uFogRange")),
          shadowStrength(glGetUniformLocation(p, "uShadowStrength")),
          shadowSlant(glGetUniformLocation(p, "uShadowSlant")),
          casterCount(glGetUniformLocation(p, "uCasterCount")),
          casterA(glGetUniformLocation(p, "uCasterA")),
          casterB(glGetUniformLocation(p, "uCasterB")),
          shadowMapOn(glGetUniformLocation(p, "uShadowMapOn")),
          shadowMap(glGetUniformLocation(p, "uShadowMap")),
          lightViewProjection(glGetUniformLocation(p, "uLightViewProjection")),
          shadowCorner(glGetUniformLocation(p, "uShadowCorner")),
          shadowBias(glGetUniformLocation(p, "uShadowBias")) {}
};

// Texels a centimetre wide over the whole shadow radius: a can is a score of them across. The
// light's view is fitted to the casters and drawn into a corner of the map of that density, so
// a small scene clears and fills only a small square whenever a caster moves.
constexpr int kShadowMapSize = 1024;
// The fitted bounds move in steps of this share of the shadow radius, so the map's texels stay
// put while casters move inside them.
constexpr float kFitSteps = 16.0f;
constexpr GLsizei kSceneSamples = 4;

struct ShadowMap {
    GlFramebuffer framebuffer;
    GlTexture depth;
    bool ready = false;
};

ShadowMap makeShadowMap() {
    ShadowMap map{makeFramebuffer(), makeTexture(), false};
    glBindTexture(GL_TEXTURE_2D, map.depth.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.depth.get(), 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    map.ready = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!map.ready) Log::warning("renderer: no shadow map here; shadows fall back to soft blobs");
    return map;
}

bool isSeeThrough(const DrawItem& item) {
    if (item.colour.a < 0.999f) return true;
    if (!item.texture.textured()) return false;
    const TextureDesc& t = item.texture;
    return t.primary.a < 0.999f || t.secondary.a < 0.999f ||
           (t.kind == TextureKind::Label && t.accent.a < 0.999f);
}

// The light's turn: its x and y span the map, z runs along the light.
glm::mat4 lightTurnFor(const RenderScene& s) {
    const glm::vec3 direction = glm::normalize(s.light.direction);
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::lookAtLH(glm::vec3(0.0f), direction, up);
}

// Where an item's box lies in the light's axes, given the light's transform; an orthographic
// one keeps boxes boxes.
struct LightBounds {
    glm::vec3 low;
    glm::vec3 high;
};

LightBounds lightBoundsOf(const glm::mat4& light, const DrawItem& item) {
    const glm::mat4 m = light * item.model;
    const glm::vec3 half = unitHalfExtents(item.shape);
    glm::vec3 reach(0.0f);
    for (int axis = 0; axis < 3; ++axis) reach += glm::abs(glm::vec3(m[axis])) * half[axis];
    const glm::vec3 centre(m[3]);
    return {centre - reach, centre + reach};
}

bool castsIntoMap(const DrawItem& item) {
    return item.castsShadow && !isSeeThrough(item) && std::abs(glm::determinant(glm::mat3(item.model))) >= 1e-12f;
}

// The light's view of this frame: an orthographic box along the light and the corner of the
// map it is drawn into, texels of a fixed size (a small scene fills a small corner).
struct LightView {
    glm::mat4 project{1.0f};  // world to the box's -1..1
    glm::mat4 sample{1.0f};   // world to map coordinates and depth 0..1
    glm::ivec2 texels{0};
    float depthRange = 1.0f;  // world units from the box's near face to its far face
};

// The box covers what casts inside the sphere the camera looks into, its bounds moved in whole
// steps so a still scene's shadow edges stay still while the camera shakes. Empty when nothing
// casts there.
std::optional<LightView> lightViewFor(const RenderScene& s) {
    const glm::mat4 turn = lightTurnFor(s);
    const float radius = std::max(s.shadowRadius, 0.5f);
    const float step = 2.0f * radius / kFitSteps;
    const glm::vec3 focus = s.camera.position + s.camera.forward() * s.shadowFocusDistance;
    const glm::vec3 centre = glm::vec3(turn * glm::vec4(focus, 1.0f));
    const glm::vec2 areaLow = glm::floor((glm::vec2(centre) - radius) / step) * step;
    const glm::vec2 areaHigh = areaLow + 2.0f * radius;
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (const DrawItem& item : s.items) {
        if (!castsIntoMap(item)) continue;
        const LightBounds b = lightBoundsOf(turn, item);
        if (b.high.x < areaLow.x || b.high.y < areaLow.y || b.low.x > areaHigh.x || b.low.y > areaHigh.y) continue;
        low = glm::min(low, b.low);
        high = glm::max(high, b.high);
    }
    if (low.x > high.x) return std::nullopt;
    // A step of room on every side keeps the filter's taps at the rim on cleared texels.
    const glm::vec2 boxLow = glm::max(glm::floor(glm::vec2(low) / step) * step - step, areaLow);
    const glm::vec2 boxHigh = glm::min(glm::ceil(glm::vec2(high) / step) * step + step, areaHigh);
    // From just before the nearest caster to past the far side of the sphere, where the
    // furthest receiver lies: a short range keeps depth bias small in world units.
    const float near = std::floor(low.z / step) * step - step;
    const float far = std::max(centre.z + radius, high.z) + step;

    LightView v;
    const float texel = 2.0f * radius / static_cast<float>(kShadowMapSize);
    v.texels = glm::clamp(glm::ivec2(glm::round((boxHigh - boxLow) / texel)), glm::ivec2(1), glm::ivec2(kShadowMapSize));
    v.depthRange = far - near;
    v.project = glm::orthoLH_NO(boxLow.x, boxHigh.x, boxLow.y, boxHigh.y, near, far) * turn;
    const glm::vec2 corner = glm::vec2(v.texels) / static_cast<float>(kShadowMapSize);
    const glm::mat4 toMap = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f * corner, 0.5f)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(0.5f * corner, 0.5f));
    v.sample = toMap * v.project;
    return v;
}

// Whether an item's box reaches into the light's box at all.
bool inLightView(const glm::mat4& project, const DrawItem& item) {
    const LightBounds b = lightBoundsOf(project, item);
    return b.low.x < 1.0f && b.low.y < 1.0f && b.high.x > -1.0f && b.high.y > -1.0f && b.low.z < 1.0f;
}

// The reduced-resolution scene: drawn multisampled, resolved into a texture, scaled up.
struct OffscreenTarget {
    GlFramebuffer framebuffer;
    GlRenderbuffer colourSamples;
    GlRenderbuffer depth;
    GlFramebuffer resolved;
    GlTexture colour;
    glm::ivec2 size{0};
    GLsizei samples = 0;
};


float viewDepth(const glm::mat4& view, const glm::vec3& world) { return (view * glm::vec4(world, 1.0f)).z; }

}  // namespace

// What the first frame of a start (a splash: the sky and the UI) does not draw: its shaders and
// the shadow map are made from the second frame on, or when first needed, if sooner.
struct LaterPasses {
    GlProgram particleProgram;
    GlProgram shadowProgram;
    GLint shadowLightProjection = -1;
    GLint particleView = -1;
    GLint particleViewProjection = -1;
    bool made = false;
};

struct Renderer::Impl {
    GlProgram sceneProgram;
    GlProgram skyProgram;
    GlProgram compositeProgram;
    SceneUniforms scene;
    LaterPasses later;
    ShadowMap shadowMap;
    LightView light;
    bool shadowsDrawn = false;  // the map holds this frame's casters
    std::uint64_t shadowMapKey = 0;
    GLint skyTop, skyBottom, compositeFrame;
    std::uint64_t framesDrawn = 0;

    std::array<ShapeBuffers, kShapeKindCount> shapes;
    std::array<CasterBuffers, kShapeKindCount> casters;  // coarse, for the light
    GlVertexArray fullScreenVao = makeVertexArray();
    GlVertexArray particleVao = makeVertexArray();
    GlBuffer particleCorners = makeBuffer();
    GlBuffer particleInstances = makeBuffer();
    std::size_t particleCapacity = 0;

    TextureCache textures;
    OffscreenTarget target;
    bool fullSizeTargetWorks = true;
    float renderScale = 1.0f;
    RenderStats stats;

    // Scratch kept between frames so a steady scene draws without allocating.
    std::vector<std::pair<float, int>> seeThrough;
    std::vector<std::pair<float, int>> particleOrder;
    std::vector<ParticleInstance> particleData;
    std::array<glm::vec4, kMaxBlobCasters> casterA{};
    std::array<glm::vec4, kMaxBlobCasters> casterB{};
    // Per shape: the casters' model matrices, those that keep the winding first.
    std::array<std::vector<glm::mat4>, kShapeKindCount> casterModels;
    std::array<std::vector<glm::mat4>, kShapeKindCount> mirroredModels;

    // GL state of the current frame, to skip redundant binds.
    GLuint boundVao = 0;
    GLuint boundTexture = 0;
    int cullState = -1;
    GLenum frontFace = 0;

    Impl(GlProgram sceneP, GlProgram skyP, GlProgram compositeP)
        : sceneProgram(std::move(sceneP)),
          skyProgram(std::move(skyP)),
          compositeProgram(std::move(compositeP)),
          scene(sceneProgram.get()),
          skyTop(glGetUniformLocation(skyProgram.get(), "uTop")),
          skyBottom(glGetUniformLocation(skyProgram.get(), "uBottom")),
          compositeFrame(glGetUniformLocation(compositeProgram.get(), "uFrame")) {
        for (int i = 0; i < kShapeKindCount; ++i) {
            shapes[i] = uploadShape(static_cast<ShapeKind>(i), MeshDetail::Smooth);
        }
    }

    // A pass whose shader does not build is left out (logged): no particles, or soft blobs for
    // shadows.
    void makeLaterPasses() {
        if (later.made) return;
        later.made = true;
        if (auto particles = buildProgram("particles", shaders::kParticleVertex, shaders::kParticleFragment)) {
            later.particleProgram = std::move(*particles);
            later.particleView = glGetUniformLocation(later.particleProgram.get(), "uView");
            later.particleViewProjection = glGetUniformLocation(later.particleProgram.get(), "uViewProjection");
            setUpParticleBuffers();
        } else {
            Log::error("renderer: the particle shader failed to build; no particles are drawn");
        }
        if (auto shadow = buildProgram("shadow map", shaders::kShadowVertex, shaders::kShadowFragment)) {
            later.shadowProgram = std::move(*shadow);
            later.shadowLightProjection = glGetUniformLocation(later.shadowProgram.get(), "uLightProjection");
            for (int i = 0; i < kShapeKindCount; ++i) casters[i] = uploadCaster(static_cast<ShapeKind>(i));
            shadowMap = makeShadowMap();
        } else {
            Log::warning("renderer: the shadow map's shader failed to build; shadows fall back to soft blobs");
        }
    }

    void setUpParticleBuffers() {
        const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glBindVertexArray(particleVao.get());
        glBindBuffer(GL_ARRAY_BUFFER, particleCorners.get());
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, particleInstances.get());
        const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(ParticleInstance, centreSize)));
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(ParticleInstance, colour)));
        glVertexAttribDivisor(2, 1);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(ParticleInstance, rotationStyle)));
        glVertexAttribDivisor(3, 1);
        glBindVertexArray(0);
    }

    // ---- frame ----

    void draw(const RenderScene& s, glm::ivec2 framebufferSize) {
        stats = {};
        const bool firstFrame = framesDrawn++ == 0;
        if (!firstFrame || needsLaterPasses(s)) makeLaterPasses();
        const glm::ivec2 full = glm::max(framebufferSize, glm::ivec2(1));
        const bool scaled = renderScale < 0.999f;
        const glm::ivec2 sceneSize =
            scaled ? glm::max(glm::ivec2(glm::vec2(full) * renderScale + 0.5f), glm::ivec2(1)) : full;
        // The sky alone has no edges to smooth: at full size it looks the same drawn straight
        // into the window, and the first frame skips the multisampled target (the slowest part
        // of it on a software renderer). The second frame goes through it, so the target is made
        // before a frame with shapes needs it.
        const bool skyAlone = !scaled && s.items.empty() && s.particles.empty() && framesDrawn != 2;
        const bool offscreen = scaled ? ensureTarget(sceneSize) : !skyAlone && smoothAtFullSize(sceneSize);

        // Drawn first, so shadows keep up with what moves (a thrown ball crosses a shadow's
        // width in a frame or two).
        updateShadowMap(s);
        glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? target.framebuffer.get() : 0);
        const glm::ivec2 viewport = offscreen ? sceneSize : full;
        resetState(viewport);

        drawSky(s.sky);
        const float aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
        const glm::mat4 view = s.camera.viewMatrix();
        const glm::mat4 viewProjection = s.camera.projectionMatrix(aspect) * view;
        drawItems(s, view, viewProjection);
        drawParticles(s, view, viewProjection);

        if (offscreen) {
            composite(full);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, full.x, full.y);
        }
        glFrontFace(GL_CCW);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }

    void resetState(glm::ivec2 viewport) {
        glViewport(0, 0, viewport.x, viewport.y);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE0);
        boundVao = 0;
        boundTexture = 0;
        cullState = -1;
        frontFace = 0;
    }

    void drawSky(const SkyGradient& sky) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProgram.get());
        glUniform3fv(skyTop, 1, glm::value_ptr(sky.top));
        glUniform3fv(skyBottom, 1, glm::value_ptr(sky.bottom));
        glBindVertexArray(fullScreenVao.get());
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }

    // What the shadow map depends on, to a millimetre: a scene at rest (bodies settling by
    // hairs included) keeps its map, which spares a software renderer a pass and a framebuffer
    // switch every frame.
    static std::uint64_t shadowKey(const RenderScene& s, const glm::mat4& light) {
        std::uint64_t key = 1469598103934665603ull;
        const auto mix = [&key](float value, float step) {
            const auto q = static_cast<std::int64_t>(std::lround(value / step));
            key = (key ^ static_cast<std::uint64_t>(q)) * 1099511628211ull;
        };
        const auto mixMatrix = [&mix](const glm::mat4& m) {
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r) mix(m[c][r], 1.0f / 512.0f);
            for (int r = 0; r < 3; ++r) mix(m[3][r], 0.001f);
        };
        mixMatrix(light);
        for (const DrawItem& item : s.items) {
            if (!castsIntoMap(item) || !inLightView(light, item)) continue;
            mix(static_cast<float>(item.shape), 1.0f);
            mixMatrix(item.model);
        }
        return key;
    }

    static bool needsLaterPasses(const RenderScene& s) {
        return !s.particles.empty() ||
               std::any_of(s.items.begin(), s.items.end(), [](const DrawItem& item) { return item.castsShadow; });
    }

    // Redraws the map only when a caster moved or the light's view did; a frame with nothing
    // casting samples no map at all.
    void updateShadowMap(const RenderScene& s) {
        const std::optional<LightView> view = shadowMap.ready ? lightViewFor(s) : std::nullopt;
        if (!view) {
            shadowsDrawn = false;
            return;
        }
        const std::uint64_t key = shadowKey(s, view->project);
        if (shadowsDrawn && key == shadowMapKey) return;
        shadowMapKey = key;
        light = *view;
        drawShadowMap(s);
        shadowsDrawn = true;
    }

    // Depth only, from the coarse meshes. The faces turned from the light go in, so a lit face
    // is never compared with itself and needs only a small offset against acne.
    void drawShadowMap(const RenderScene& s) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.framebuffer.get());
        glViewport(0, 0, light.texels.x, light.texels.y);
        glDisable(GL_BLEND);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        // The corner in use and a texel more, which the bilinear lookups at its rim reach.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, std::min(light.texels.x + 1, kShadowMapSize), std::min(light.texels.y + 1, kShadowMapSize));
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 2.0f);
        glUseProgram(later.shadowProgram.get());
        glUniformMatrix4fv(later.shadowLightProjection, 1, GL_FALSE, glm::value_ptr(light.project));
        gatherCasters(s);
        for (int shape = 0; shape < kShapeKindCount; ++shape) drawCasters(shape);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glCullFace(GL_BACK);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBindVertexArray(0);
    }

    void gatherCasters(const RenderScene& s) {
        for (auto& models : casterModels) models.clear();
        for (auto& models : mirroredModels) models.clear();
        for (const DrawItem& item : s.items) {
            if (!castsIntoMap(item) || !inLightView(light.project, item)) continue;
            const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
            (mirrored ? mirroredModels : casterModels)[static_cast<int>(item.shape)].push_back(item.model);
        }
    }

    void drawCasters(int shape) {
        std::vector<glm::mat4>& models = casterModels[shape];
        const std::vector<glm::mat4>& mirrored = mirroredModels[shape];
        const std::size_t kept = models.size();
        if (kept + mirrored.size() == 0) return;
        models.insert(models.end(), mirrored.begin(), mirrored.end());
        CasterBuffers& c = casters[shape];
        glBindVertexArray(c.shape.vao.get());
        glBindBuffer(GL_ARRAY_BUFFER, c.instances.get());
        const auto bytes = static_cast<GLsizeiptr>(models.size() * sizeof(glm::mat4));
        if (models.size() > c.capacity) {
            c.capacity = models.capacity();
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.capacity * sizeof(glm::mat4)), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, models.data());
        // As in the camera's pass: a mirroring model matrix turns the winding around.
        const std::pair<std::size_t, std::size_t> runs[] = {{0, kept}, {kept, models.size() - kept}};
        const GLenum faces[] = {GL_CW, GL_CCW};
        for (int run = 0; run < 2; ++run) {
            if (runs[run].second == 0) continue;
            glFrontFace(faces[run]);
            pointAtInstances(runs[run].first);
            glDrawElementsInstanced(GL_TRIANGLES, c.shape.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(runs[run].second));
            ++stats.drawCalls;
            stats.shadowCasters += static_cast<int>(runs[run].second);
        }
    }

    void collectCasters(const RenderScene& s) {
        int count = 0;
        for (const DrawItem& item : s.items) {
            if (!item.castsBlobShadow || count == kMaxBlobCasters) continue;
            const BlobCaster c = blobCasterFor(item);
            casterA[count] = {c.centre.x, c.centre.y, c.bottom, c.cornerRadius};
            casterB[count] = {c.axis.x, c.axis.y, c.halfExtents.x, c.halfExtents.y};
            ++count;
        }
        stats.blobCasters = count;
    }

    void setFrameUniforms(const RenderScene& s, const glm::mat4& viewProjection) {
        glUseProgram(sceneProgram.get());
        glUniformMatrix4fv(scene.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform1i(scene.texture, 0);
        const glm::vec3 direction = glm::normalize(s.light.direction);
        glUniform3fv(scene.lightDirection, 1, glm::value_ptr(direction));
        const glm::vec3 lightColour = s.light.colour * s.light.intensity;
        glUniform3fv(scene.lightColour, 1, glm::value_ptr(lightColour));
        glUniform3fv(scene.ambient, 1, glm::value_ptr(s.ambient));
        glUniform3fv(scene.cameraPosition, 1, glm::value_ptr(s.camera.position));
        glUniform1i(scene.fogEnabled, s.fog.enabled ? 1 : 0);
        glUniform3fv(scene.fogColour, 1, glm::value_ptr(s.fog.colour));
        glUniform2f(scene.fogRange, s.fog.start, s.fog.end);
        glUniform1f(scene.shadowStrength, std::clamp(s.shadowStrength, 0.0f, 1.0f));
        // Shadows shift away from the light the further they fall; a low sun is capped.
        const glm::vec2 slant = glm::vec2(direction.x, direction.z) / std::max(-direction.y, 0.35f);
        glUniform2fv(scene.shadowSlant, 1, glm::value_ptr(slant));
        glUniform1i(scene.shadowMapOn, shadowsDrawn ? 1 : 0);
        glUniform1i(scene.shadowMap, 1);
        glUniformMatrix4fv(scene.lightViewProjection, 1, GL_FALSE, glm::value_ptr(light.sample));
        glUniform2fv(scene.shadowCorner, 1, glm::value_ptr(glm::vec2(light.texels) / static_cast<float>(kShadowMapSize)));
        // Half a centimetre: the map holds the faces turned from the light, so only receivers
        // touching a caster's far side come this close.
        glUniform1f(scene.shadowBias, 0.005f / light.depthRange);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowsDrawn ? shadowMap.depth.get() : 0);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(scene.casterCount, stats.blobCasters);
        if (stats.blobCasters > 0) {
            glUniform4fv(scene.casterA, stats.blobCasters, glm::value_ptr(casterA[0]));
            glUniform4fv(scene.casterB, stats.blobCasters, glm::value_ptr(casterB[0]));
        }
    }

    void drawItems(const RenderScene& s, const glm::mat4& view, const glm::mat4& viewProjection) {
        if (shadowsDrawn) {
            stats.blobCasters = 0;
        } else {
            collectCasters(s);
        }
        setFrameUniforms(s, viewProjection);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glCullFace(GL_BACK);

        seeThrough.clear();
        for (int i = 0; i < static_cast<int>(s.items.size()); ++i) {
            const DrawItem& item = s.items[i];
            if (isSeeThrough(item)) {
                seeThrough.emplace_back(viewDepth(view, glm::vec3(item.model[3])), i);
                continue;
            }
            if (drawItem(item)) ++stats.opaqueItems;
        }
        if (seeThrough.empty()) return;
        std::sort(seeThrough.begin(), seeThrough.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const auto& entry : seeThrough) {
            if (drawItem(s.items[entry.second])) ++stats.transparentItems;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    bool drawItem(const DrawItem& item) {
        const glm::mat3 linear(item.model);
        const float det = glm::determinant(linear);
        if (std::abs(det) < 1e-12f) return false;  // squashed flat: nothing to see
        const glm::mat3 normalMatrix = glm::inverseTranspose(linear);

        // The world is left-handed, so outward faces reach the screen clockwise; a mirroring
        // model matrix turns them around.
        setFrontFace(det > 0.0f ? GL_CW : GL_CCW);
        setCulling(item.shape != ShapeKind::Plane);
        const ShapeBuffers& mesh = shapes[static_cast<int>(item.shape)];
        if (boundVao != mesh.vao.get()) {
            boundVao = mesh.vao.get();
            glBindVertexArray(boundVao);
        }
        const GLuint texture = textures.glTexture(item.texture);
        if (boundTexture != texture) {
            boundTexture = texture;
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        glUniformMatrix4fv(scene.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(scene.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform2fv(scene.uvScale, 1, glm::value_ptr(item.uvScale));
        glUniform4fv(scene.colour, 1, glm::value_ptr(item.colour));
        glUniform1f(scene.gloss, std::clamp(item.gloss, 0.0f, 1.0f));
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        return true;
    }

    void setFrontFace(GLenum face) {
        if (frontFace == face) return;
        frontFace = face;
        glFrontFace(face);
    }

    void setCulling(bool on) {
        if (cullState == static_cast<int>(on)) return;
        cullState = static_cast<int>(on);
        if (on) {
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
    }

    void drawParticles(const RenderScene& s, const glm::mat4& view, const glm::mat4& viewProjection) {
        if (s.particles.empty() || !later.particleProgram) return;
        particleOrder.clear();
        for (int i = 0; i < static_cast<int>(s.particles.size()); ++i) {
            particleOrder.emplace_back(viewDepth(view, s.particles[i].position), i);
        }
        std::sort(particleOrder.begin(), particleOrder.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        particleData.clear();
        for (const auto& entry : particleOrder) {
            const QuadParticle& p = s.particles[entry.second];
            particleData.push_back({glm::vec4(p.position, p.size), p.colour,
                                    glm::vec2(p.rotation, static_cast<float>(p.style))});
        }
        const auto bytes = static_cast<GLsizeiptr>(particleData.size() * sizeof(ParticleInstance));
        glBindBuffer(GL_ARRAY_BUFFER, particleInstances.get());
        if (particleData.size() > particleCapacity) {
            particleCapacity = particleData.capacity();
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity * sizeof(ParticleInstance)),
                         nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, particleData.data());

        glUseProgram(later.particleProgram.get());
        glUniformMatrix4fv(later.particleView, 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(later.particleViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        cullState = 0;
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glBindVertexArray(particleVao.get());
        boundVao = particleVao.get();
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleData.size()));
        ++stats.drawCalls;
        stats.particles = static_cast<int>(particleData.size());
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // ---- reduced resolution ----

    // At full size the scene goes through the multisampled target too: a window's own
    // samples are only a wish, and some drivers report them and then draw plain pixels.
    bool smoothAtFullSize(glm::ivec2 size) {
        if (!fullSizeTargetWorks) return false;
        if (target.framebuffer && target.size == size && target.samples > 0) return true;
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        if (maxSamples > 0) {
            if (auto t = makeTarget(size, std::min<GLsizei>(kSceneSamples, maxSamples))) {
                target = std::move(*t);
                return true;
            }
        }
        Log::warning("renderer: no multisampling here; the edges of 3D shapes are not smoothed");
        fullSizeTargetWorks = false;
        return false;
    }

    bool ensureTarget(glm::ivec2 size) {
        if (target.framebuffer && target.size == size) return true;
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        if (auto t = makeTarget(size, std::min<GLsizei>(kSceneSamples, maxSamples))) {
            target = std::move(*t);
            return true;
        }
        if (auto t = makeTarget(size, 0)) {
            target = std::move(*t);
            return true;
        }
        Log::error("renderer: cannot draw at a reduced resolution here; drawing at full resolution");
        renderScale = 1.0f;
        return false;
    }

    static std::optional<OffscreenTarget> makeTarget(glm::ivec2 size, GLsizei samples) {
        OffscreenTarget t{makeFramebuffer(), makeRenderbuffer(), makeRenderbuffer(), makeFramebuffer(), makeTexture(),
                          size, samples};
        glBindTexture(GL_TEXTURE_2D, t.colour.get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth.get());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        if (samples > 0) {
            glBindRenderbuffer(GL_RENDERBUFFER, t.colourSamples.get());
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer.get());
        if (samples > 0) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colourSamples.get());
        } else {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour.get(), 0);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth.get());
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (complete && samples > 0) {
            glBindFramebuffer(GL_FRAMEBUFFER, t.resolved.get());
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour.get(), 0);
            complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) return std::nullopt;
        return t;
    }

    void composite(glm::ivec2 full) {
        if (target.samples > 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer.get());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.resolved.get());
            glBlitFramebuffer(0, 0, target.size.x, target.size.y, 0, 0, target.size.x, target.size.y,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, full.x, full.y);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(compositeProgram.get());
        glUniform1i(compositeFrame, 0);
        glBindTexture(GL_TEXTURE_2D, target.colour.get());
        glBindVertexArray(fullScreenVao.get());
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }
};

std::unique_ptr<Renderer> Renderer::create(Window& window) {
    window.makeCurrent();
    auto sceneP = buildProgram("scene", shaders::kSceneVertex, shaders::kSceneFragment);
    auto skyP = buildProgram("sky", shaders::kFullScreenVertex, shaders::kSkyFragment);
    auto compositeP = buildProgram("composite", shaders::kFullScreenVertex, shaders::kCompositeFragment);
    if (!sceneP || !skyP || !compositeP) {
        Log::error("renderer: shaders failed to build; nothing can be drawn");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(std::move(*sceneP), std::move(*skyP), std::move(*compositeP));
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

void Renderer::draw(const RenderScene& scene, glm::ivec2 framebufferSize) {
    // Textures the last frame made (the UI's too) get their mipmaps now, not while it waited.
    impl_->textures.bakeMipmaps();
    impl_->draw(scene, framebufferSize);
}
void Renderer::setRenderScale(float scale) { impl_->renderScale = std::clamp(scale, 0.25f, 1.0f); }
float Renderer::renderScale() const { return impl_->renderScale; }
TextureCache& Renderer::textures() { return impl_->textures; }
const RenderStats& Renderer::lastStats() const { return impl_->stats; }

}  // namespace engine
