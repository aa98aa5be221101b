/*
 * Holds the GLSL 330 source of each pass as string constants, ready to hand to the driver. The
 * shadow pair writes depth from the light, which the scene fragment stage compares against through
 * uShadowMap; with uShadowMapOn at zero it estimates shadows from the caster arrays instead. The
 * sky and composite stages read vUv from the full-screen triangle, so names must match between
 * stages. Uniform names and attribute locations are a contract with the C++ side: OpenGL reports a
 * misspelt uniform only as location -1.
 */
#pragma once
// GLSL of the scene passes.

namespace engine::shaders {

// The shader text does not read this constant: uCasterA and uCasterB spell out 64 themselves, so a
// new limit has to be written there too.
inline constexpr int kMaxCastersInShader = 64;  // keep equal to kMaxBlobCasters

// Lighting happens in world space, so uNormalMatrix must give world-space normals. They leave here
// unnormalised because interpolation would shorten them anyway; the fragment stage restores unit
// length.
inline constexpr const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvScale;
    gl_Position = uViewProjection * world;
}
)";

// uLightDirection must arrive with unit length, since only its sign is changed here. Back faces
// flip their normal, so open shapes are lit from both sides. Blob shadows take the strongest
// caster, not the sum, so overlaps do not go black; they soften and fade with the gap: half extent
// 0.5 at gap 1 gives blur 0.53 and fade 0.6 / 1.2 = 0.5. Map lookups outside uShadowCorner count
// as lit, and uLightViewProjection must already land in 0..1. Gloss 0.5 gives shininess 48 and a
// highlight scale of 0.5 * 56 / 96, about 0.29.
inline constexpr const char* kSceneFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 fragColour;
uniform sampler2D uTexture;
uniform vec4 uColour;
uniform float uGloss;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uFogEnabled;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
uniform float uShadowStrength;
uniform vec2 uShadowSlant;
uniform int uCasterCount;
uniform vec4 uCasterA[64];  // centre x, centre z, bottom y, corner radius
uniform vec4 uCasterB[64];  // axis x, axis z, half extent along, half extent across
uniform int uShadowMapOn;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProjection;  // world to map coordinates and depth
uniform vec2 uShadowCorner;         // the map's corner in use this frame
uniform float uShadowBias;          // in depth units

float roundedBox(vec2 q, vec2 halfSize, float radius) {
    vec2 d = abs(q) - halfSize + radius;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - radius;
}

float blobOcclusion(vec3 p, vec3 n) {
    float facingUp = smoothstep(0.35, 0.9, n.y);
    if (facingUp <= 0.0) return 0.0;
    float occlusion = 0.0;
    for (int i = 0; i < uCasterCount; ++i) {
        vec4 a = uCasterA[i];
        vec4 b = uCasterB[i];
        float gap = a.z - p.y;
        if (gap < -0.03) continue;  // this surface is level with or above the caster's foot
        gap = max(gap, 0.0);
        vec2 d = p.xz - (a.xy + uShadowSlant * gap);
        vec2 local = vec2(dot(d, b.xy), dot(d, vec2(-b.y, b.x)));
        float size = max(min(b.z, b.w), 0.02);
        float dist = roundedBox(local, b.zw, a.w);
        float blur = 0.03 + 0.3 * size + 0.35 * gap;
        float cover = 1.0 - smoothstep(-blur, blur * 0.7, dist);
        float fade = (size + 0.1) / (size + 0.1 + 0.6 * gap);
        occlusion = max(occlusion, cover * fade);
    }
    return occlusion * facingUp;
}

// Percentage-closer filtering from one lookup: the map's bilinear compare blends the four
// nearest texels, a texel-wide soft edge for the price of a single tap.
float mapOcclusion(vec3 p, vec3 n, vec3 toLight) {
    float facing = dot(n, toLight);
    // Faces turned from the light are dark from the diffuse term already.
    if (facing < -0.05) return 0.0;
    // Pushed off the surface along its normal: no acne on faces at a grazing angle.
    vec4 l = uLightViewProjection * vec4(p + n * 0.02, 1.0);
    vec3 m = l.xyz / l.w;
    if (m.x <= 0.0 || m.x >= uShadowCorner.x || m.y <= 0.0 || m.y >= uShadowCorner.y || m.z >= 1.0) return 0.0;
    float lit = texture(uShadowMap, vec3(m.xy, m.z - uShadowBias));
    return (1.0 - lit) * smoothstep(-0.05, 0.25, facing);
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 base = texture(uTexture, vUv) * uColour;
    vec3 toLight = -uLightDirection;
    vec3 toEye = normalize(uCameraPosition - vWorld);

    float occlusion = uShadowMapOn != 0 ? mapOcclusion(vWorld, n, toLight) : blobOcclusion(vWorld, n);
    float shade = 1.0 - uShadowStrength * occlusion;
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 ambient = uAmbient * mix(0.6, 1.0, 0.5 + 0.5 * n.y);
    vec3 halfway = normalize(toLight + toEye);
    float shininess = mix(6.0, 90.0, uGloss);
    float specular = pow(max(dot(n, halfway), 0.0), shininess) * uGloss * (shininess + 8.0) / 96.0;
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.10;

    vec3 lit = base.rgb * (ambient * mix(1.0, shade, 0.8) + uLightColour * diffuse * shade)
             + uLightColour * specular * shade * step(0.0, dot(n, toLight))
             + uAmbient * rim;
    if (uFogEnabled != 0) {
        float distance = length(uCameraPosition - vWorld);
        float amount = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        lit = mix(lit, uFogColour, amount);
    }
    fragColour = vec4(lit, base.a);
}
)";

// Depth only, from the light: every caster of a shape in one instanced draw.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;  // per instance
uniform mat4 uLightProjection;
void main() { gl_Position = uLightProjection * (aModel * vec4(aPosition, 1.0)); }
)";

// Writes no colour because the pass needs only depth, which the rasteriser stores without help
// from this stage.
inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// A full-screen triangle drawn from gl_VertexID alone.
inline constexpr const char* kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The side darkening grows with the square of the distance from the middle: 1.5% at vUv.x 0.75, 6%
// at the edge.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColour;
uniform vec3 uTop;
uniform vec3 uBottom;
void main() {
    float t = smoothstep(0.0, 1.0, vUv.y);
    vec3 colour = mix(uBottom, uTop, t);
    // A faint darkening towards the sides keeps the eye in the middle.
    float side = abs(vUv.x - 0.5) * 2.0;
    colour *= 1.0 - 0.06 * side * side;
    fragColour = vec4(colour, 1.0);
}
)";

// Sampling by 0..1 coordinates stretches the frame over whatever viewport is set. uFrame must be a
// single-sample texture, as sampler2D cannot read a multisampled one. Alpha is forced to 1, so
// blending leftovers in the frame never reach the window.
inline constexpr const char* kCompositeFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColour;
uniform sampler2D uFrame;
void main() { fragColour = vec4(texture(uFrame, vUv).rgb, 1.0); }
)";

// Billboards: the rows of the view rotation are the camera's right and up axes in world space, so
// each quad faces the camera. Corners are expected in -1..1, hence half the size as factor. vLocal
// stays unrotated, so the pattern turns with the quad. Adding 0.5 rounds the style to the nearest
// integer.
inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aRotationStyle;
uniform mat4 uView;
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec4 vColour;
flat out int vStyle;
void main() {
    vec3 right = vec3(uView[0][0], uView[1][0], uView[2][0]);
    vec3 up = vec3(uView[0][1], uView[1][1], uView[2][1]);
    float c = cos(aRotationStyle.x);
    float s = sin(aRotationStyle.x);
    vec2 turned = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
    vec3 world = aCentreSize.xyz + (right * turned.x + up * turned.y) * (0.5 * aCentreSize.w);
    vLocal = aCorner;
    vColour = aColour;
    vStyle = int(aRotationStyle.y + 0.5);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Style 0 falls off softly (r 0.5 gives 0.5^1.6, about 0.33), style 1 is a disc with a thin soft
// rim, and other values fill the square. The clamp matters because r reaches 1.41 in the corners
// and pow of a negative base is undefined. Colour is not multiplied by alpha, so blending has to
// do that.
inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vLocal;
in vec4 vColour;
flat in int vStyle;
out vec4 fragColour;
void main() {
    float r = length(vLocal);
    float alpha = 1.0;
    if (vStyle == 0) alpha = pow(clamp(1.0 - r, 0.0, 1.0), 1.6);
    else if (vStyle == 1) alpha = 1.0 - smoothstep(0.88, 1.0, r);
    if (alpha <= 0.003) discard;
    fragColour = vec4(vColour.rgb, vColour.a * alpha);
}
)";

}  // namespace engine::shaders
