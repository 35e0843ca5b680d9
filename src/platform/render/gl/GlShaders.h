// Internal to the renderer: its GLSL programs. Sources are `#version 330 core` but keep to what OpenGL ES 3.0
// accepts too (no features past ES 3.0 semantics), so a phone backend can reuse them by swapping
// the version line.
#pragma once

#include "platform/render/FrameBuilder.h"

#include <cstdint>
#include <string>

namespace engine::gl {

// Variants of the surface program: the SurfaceFlags bits of the frame builder, and how many point
// lights (0 to PassLighting::kMaxPoints) the pass has.
std::string SurfaceVertexSource(uint32_t flags, int pointLights);
std::string SurfaceFragmentSource(uint32_t flags, int pointLights);
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;
// Particles, UI and lines: position, uv, colour.
std::string SpriteVertexSource(bool textured, bool veiled);
// Sprites sample a texture only when they have one, clip by a rectangle in the shader only where a
// scissor cannot (world-space canvases), and mix in a screen veil only under one: without it, a
// sprite on a depth-less target is one the software rasteriser draws on its fast path.
std::string SpriteFragmentSource(bool textured, bool clip, bool veiled);
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The screen cameras' picture, drawn at a smaller size, stretched over the whole screen.
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;

// Compiles and links; 0 with the compiler's log in `error`.
uint32_t BuildProgram(const std::string& vertex, const std::string& fragment, std::string& error);

}  // namespace engine::gl
