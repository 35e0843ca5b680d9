// Shader sources and program building.
#include "platform/render/gl/GlShaders.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine::gl {
namespace {
std::string Header(uint32_t flags, int pointLights) {
  std::string h = "#version 330 core\nprecision highp float;\n";
  h += "#define POINT_LIGHTS " + std::to_string(pointLights) + "\n";
  if (flags & kSurfaceTextured) h += "#define TEXTURED 1\n";
  if (flags & kSurfaceShadows) h += "#define SHADOWS 1\n";
  if (flags & kSurfaceUnlit) h += "#define UNLIT 1\n";
  if (flags & kSurfaceSkinned) h += "#define SKINNED 1\n";
  // The vertex's model-space position and normal, posed by its bones when skinned (kSkinning).
  h += "vec4 SkinnedPosition();\nvec3 SkinnedNormal();\n";
  return h;
}

// Colour handling shared by the surface programs. Lighting is done in linear space: vertex and
// material colours arrive linear (put through the same 2.2 power on the CPU), as do light colours;
// textures hold display (sRGB) values. A tone curve (linear up to a knee, then a soft shoulder that
// never reaches full white) keeps bright lit surfaces from clipping; haze is mixed in display
// space, so it matches the sky it fades into.
const char* const kColourFunctions = R"(
uniform float uToneMap;  // 1: the shoulder curve; 0: plain clamp
// A see-through veil over the screen (a dimmer, a fade): its display colour and alpha, mixed into
// the finished colour here instead of blended over it later; alpha 0 when there is none.
uniform vec4 uVeil;
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 ToDisplay(vec3 c, float tone) {
  const float kKnee = 0.6;
  const float kWhite = 0.95;  // the shoulder's limit: about 249 of 255 once encoded
  vec3 shoulder = kKnee + (kWhite - kKnee) * (1.0 - exp(-(c - kKnee) / (kWhite - kKnee)));
  c = mix(c, mix(c, shoulder, step(vec3(kKnee), c)), tone);
  return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2));
}
)";

// Lighting runs per vertex: the meshes are flat shaded (faces do not share vertices), so this is
// exact per face. Everything that does not need a per-pixel lookup (ambient, sun, point lights,
// emission, tone curve, haze) is folded into the vertex outputs, leaving the fragment shader a
// copy, or a texture read and a shadow compare when the variant has them: a software rasteriser
// and a phone GPU both like that.
const char* const kSurfaceVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;  // linear
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;  // linear
uniform vec3 uEmission;  // linear
uniform vec3 uCameraPos;
uniform vec3 uFog;  // start, 1 / (end - start), on
uniform vec3 uFogColor;  // display
#ifndef UNLIT
uniform vec3 uSunDir;  // towards the sun
uniform vec3 uSunColor;  // linear, times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
#if POINT_LIGHTS > 0
uniform vec4 uPointPos[POINT_LIGHTS];    // xyz, range
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
#endif
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
out vec3 vShadow;
out vec3 vSun;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec4 vBase;  // display colour; linear (without the shadowed sun) when a fragment step follows
#if defined(TEXTURED) || defined(SHADOWS)
out vec3 vAdd;   // emission, added after the texture
out float vFog;
#endif
void main() {
  vec4 world = uModel * SkinnedPosition();
  vec4 color = aColor * uColor;
  vec3 albedo = color.rgb;
  float fog = uFog.z * clamp((distance(world.xyz, uCameraPos) - uFog.x) * uFog.y, 0.0, 1.0);
#ifdef UNLIT
  vec3 lit = albedo;
  float tone = 0.0;
#else
  vec3 n = normalize(uNormalMatrix * SkinnedNormal());
  vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
#if POINT_LIGHTS > 0
  // A fixed count, so the loop unrolls and every light is read from a known place: a count read
  // from a uniform costs a software rasteriser a masked loop and a gather per light.
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    vec3 d = uPointPos[i].xyz - world.xyz;
    float dist = length(d);
    float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
    light += uPointColor[i] * (max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall);
  }
#endif
  vec3 sun = uSunColor * max(dot(n, uSunDir), 0.0);
#ifdef SHADOWS
  vSun = albedo * sun;
  vShadow = (uShadowMatrix * world).xyz;
#else
  light += sun;
#endif
  vec3 lit = albedo * light;
  float tone = uToneMap;
#endif
#if defined(TEXTURED) && !defined(SHADOWS)
  // Textures hold display values, so the finished colour times the texture is the lit textured
  // surface (exact below the tone curve's knee, a shade darker above it, never clipping): the
  // fragment step is one multiply-add, with the haze folded in here.
  vBase = vec4(ToDisplay(lit + uEmission, tone) * ((1.0 - fog) * (1.0 - uVeil.a)), color.a);
  vAdd = uFogColor * (fog * (1.0 - uVeil.a)) + uVeil.rgb * uVeil.a;
  vFog = fog;
#elif defined(TEXTURED) || defined(SHADOWS)
  vBase = vec4(lit, color.a);
  vAdd = uEmission;
  vFog = fog;
#else
  // Nothing per pixel to wait for: one interpolated colour is the whole surface.
  vBase = vec4(mix(mix(ToDisplay(lit + uEmission, tone), uFogColor, fog), uVeil.rgb, uVeil.a), color.a);
#endif
#ifdef TEXTURED
  vUv = aUv;
#endif
  gl_Position = uViewProj * world;
}
)";

const char* const kSurfaceFragmentBody = R"(
#ifdef TEXTURED
uniform sampler2D uTexture;
in vec2 vUv;
#endif
#ifdef SHADOWS
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
in vec3 vShadow;  // the light's projection is orthographic: no divide
in vec3 vSun;
#endif
uniform vec3 uFogColor;
in vec4 vBase;
#if defined(TEXTURED) || defined(SHADOWS)
in vec3 vAdd;
in float vFog;
#endif
out vec4 fragColor;
void main() {
#if !defined(TEXTURED) && !defined(SHADOWS)
  fragColor = vBase;
#elif defined(TEXTURED) && !defined(SHADOWS)
  vec4 t = texture(uTexture, vUv);
  fragColor = vec4(vBase.rgb * t.rgb + vAdd, vBase.a * t.a);
#else
  vec3 c = vBase.rgb;
  float a = vBase.a;
#ifdef SHADOWS
  c += vSun * (1.0 - uShadowStrength * (1.0 - texture(uShadowMap, vShadow)));
#endif
#ifdef TEXTURED
  vec4 t = texture(uTexture, vUv);
  c *= ToLinear(t.rgb);
  a *= t.a;
#endif
#ifdef UNLIT
  float tone = 0.0;
#else
  float tone = uToneMap;
#endif
  fragColor = vec4(mix(mix(ToDisplay(c + vAdd, tone), uFogColor, vFog), uVeil.rgb, uVeil.a), a);
#endif
}
)";
}  // namespace

// Linear blend skinning: each bone's palette matrix as three rows (x, y, z of a 3x4), weighted.
const char* const kSkinning = R"(
#ifdef SKINNED
layout(location = 5) in vec4 aJoints;
layout(location = 6) in vec4 aWeights;
uniform vec4 uBones[192];  // 64 bones, three rows each
mat4 SkinMatrix() {
  mat4 m = mat4(0.0);
  for (int k = 0; k < 4; ++k) {
    int b = int(aJoints[k]) * 3;
    mat4 bone = transpose(mat4(uBones[b], uBones[b + 1], uBones[b + 2], vec4(0.0, 0.0, 0.0, 1.0)));
    m += bone * aWeights[k];
  }
  return m;
}
vec4 SkinnedPosition() { return SkinMatrix() * vec4(aPosition, 1.0); }
vec3 SkinnedNormal() { return mat3(SkinMatrix()) * aNormal; }
#else
vec4 SkinnedPosition() { return vec4(aPosition, 1.0); }
vec3 SkinnedNormal() { return aNormal; }
#endif
)";

std::string SurfaceVertexSource(uint32_t flags, int pointLights) {
  return Header(flags, pointLights) + kColourFunctions + kSurfaceVertexBody + kSkinning;
}
std::string SurfaceFragmentSource(uint32_t flags, int pointLights) {
  return Header(flags, pointLights) + kColourFunctions + kSurfaceFragmentBody;
}

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

const char* const kDepthFragment = R"(#version 330 core
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The hull is pushed out in clip space along the smoothed normal, so the outline keeps the same
// width in pixels near and far.
const char* const kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec3 aOutlineNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec2 uViewport;
uniform float uWidth;
void main() {
  vec4 clip = uViewProj * (uModel * vec4(aPosition, 1.0));
  vec3 n = normalize(uNormalMatrix * aOutlineNormal);
  // The push is measured in pixels, so the direction is taken on screen, not in squashed clip units.
  vec2 dir = (uViewProj * vec4(n, 0.0)).xy * uViewport;
  float len = length(dir);
  dir = len > 1e-6 ? dir / len : vec2(0.0);
  clip.xy += dir * (uWidth * 2.0 / uViewport) * clip.w;
  gl_Position = clip;
}
)";

const char* const kOutlineFragment = R"(#version 330 core
precision mediump float;
uniform vec4 uColor;
uniform vec4 uVeil;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uColor.rgb, uVeil.rgb, uVeil.a), uColor.a); }
)";

// Under a veil the colour is mixed per vertex, which is exact (the mix is affine in the colour):
// an untextured sprite is then one interpolated colour, and a textured one a texture read times
// it plus the veil's share, both cheap for a software rasteriser.
std::string SpriteVertexSource(bool textured, bool veiled) {
  std::string src = "#version 330 core\n";
  if (textured) src += "#define TEXTURED 1\n";
  if (veiled) src += "#define VEILED 1\n";
  return src + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMatrix;
#ifdef VEILED
uniform vec4 uVeil;
#endif
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
void main() {
  vUv = aUv;
#if defined(VEILED) && defined(TEXTURED)
  vColor = vec4(aColor.rgb * (1.0 - uVeil.a), aColor.a);
#elif defined(VEILED)
  vColor = vec4(mix(aColor.rgb, uVeil.rgb, uVeil.a), aColor.a);
#else
  vColor = aColor;
#endif
  vLocal = aPosition.xy;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";
}

// uClip is a canvas-space rectangle (x, y, width, height).
std::string SpriteFragmentSource(bool textured, bool clip, bool veiled) {
  std::string src = "#version 330 core\nprecision mediump float;\n";
  if (textured) src += "#define TEXTURED 1\n";
  if (clip) src += "#define CLIP 1\n";
  if (veiled) src += "#define VEILED 1\n";
  return src + R"(
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
#ifdef CLIP
uniform vec4 uClip;
#endif
#if defined(VEILED) && defined(TEXTURED)
uniform vec4 uVeil;
#endif
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
out vec4 fragColor;
void main() {
#ifdef CLIP
  if (vLocal.x < uClip.x || vLocal.y < uClip.y || vLocal.x > uClip.x + uClip.z || vLocal.y > uClip.y + uClip.w) discard;
#endif
#ifdef TEXTURED
  fragColor = texture(uTexture, vUv) * vColor;
#ifdef VEILED
  fragColor.rgb += uVeil.rgb * uVeil.a;  // the colour came in already scaled by (1 - alpha)
#endif
#else
  fragColor = vColor;
#endif
}
)";
}

// One triangle over the whole viewport; the view direction through each corner is interpolated
// (homogeneous, so it stays exact) and its height picks the sky colour.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
out vec3 vDir;
void main() {
  // The corners by vertex: (-1, -1), (3, -1), (-1, 3).
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uInverseViewProj * vec4(corner, 1.0, 1.0);
  vDir = far.xyz - uCameraPos * far.w;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
precision mediump float;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform vec4 uVeil;
in vec3 vDir;
out vec4 fragColor;
void main() {
  float y = normalize(vDir).y;
  vec3 c = y >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(y)) : mix(uSkyHorizon, uGround, sqrt(-y));
  fragColor = vec4(mix(c, uVeil.rgb, uVeil.a), 1.0);
}
)";

// Rectangles of the picture stretched over the same part of the viewport, each as two triangles,
// not one larger one: the software rasteriser stretches a picture on its fast path only over
// rectangles, and only for a plain texture read. The picture's corner is (0, 0), its far corner
// (1, 1); a rectangle is (min x, min y, max x, max y) in those units.
const char* const kStretchVertex = R"(#version 330 core
uniform vec4 uRects[4];
out vec2 vUv;
void main() {
  // Vertices 0 1 2 and 3 4 5 of each rectangle: (0, 0) (1, 0) (1, 1) and (0, 0) (1, 1) (0, 1).
  int i = gl_VertexID % 6;
  vec2 corner = vec2(i == 1 || i == 2 || i == 4 ? 1.0 : 0.0, i == 2 || i == 4 || i == 5 ? 1.0 : 0.0);
  vec4 r = uRects[gl_VertexID / 6];
  vUv = mix(r.xy, r.zw, corner);
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(#version 330 core
precision mediump float;
uniform sampler2D uPicture;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uPicture, vUv); }
)";

namespace {
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

uint32_t BuildProgram(const std::string& vertex, const std::string& fragment, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program, length, nullptr, log.data());
    error = std::string("link: ") + log.data();
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace engine::gl
