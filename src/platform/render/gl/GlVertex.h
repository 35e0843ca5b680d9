// Internal to the GL backend: the vertex layouts it uploads and the small conversions its files share.
#pragma once

#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace engine {
class Texture;
}

namespace engine::gl {

// Interleaved vertex of an uploaded mesh. Its colour is linear (the mesh's display colour put
// through the shaders' 2.2 power once here, instead of in every frame's vertex work), in 16 bits so
// the darks keep their steps; alpha as it is.
struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint16_t color[4];
  float outline[3];
};
static_assert(sizeof(MeshVertex) == 52);

// Bones (as floats, which every GL and GLES reads the same way) and weights of a skinned vertex.
struct SkinVertex {
  float joints[4];
  float weights[4];
};

// Particles and debug lines.
struct SpriteVertex {
  float position[3];
  float uv[2];
  uint8_t color[4];
};
static_assert(sizeof(SpriteVertex) == 24);

inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
inline uint16_t ToShort(float v) {
  return static_cast<uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f));
}

inline Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// A soft round particle: full in the middle, fading to nothing at the rim.
std::shared_ptr<Texture> MakeParticleDot();

}  // namespace engine::gl
