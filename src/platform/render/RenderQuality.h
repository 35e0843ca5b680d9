// How much the renderer spends on a frame. High: the sun's shadow map and 4x multisampling.
// Low: neither, for software rasterisers and weak GPUs; blob shadows, baked light, tone curve and
// haze look the same at both. The program picks the level once its GL context exists.
#pragma once

#include <string>

namespace engine {

enum class RenderQuality { Low, High };

// The level in use (High until the program chooses).
RenderQuality CurrentRenderQuality();
void SetRenderQuality(RenderQuality quality);

// "low" and "high" are taken as asked; anything else ("auto", empty) is Low when `glRenderer` (the
// driver's GL_RENDERER string) names a software rasteriser (llvmpipe, softpipe, SwiftShader ...).
RenderQuality ChooseRenderQuality(const std::string& requested, const std::string& glRenderer);

// The level the program chose at start (from --quality and the driver): what a player's "auto"
// setting returns to. High until the program chooses.
RenderQuality AutomaticRenderQuality();
void SetAutomaticRenderQuality(RenderQuality quality);

// "low" / "high".
const char* RenderQualityName(RenderQuality quality);

// The share of the screen's width and height that cameras drawing to the screen render at, the
// picture then stretched to fill it: 1 at the high level; at the low level kLowRenderScale, since a
// software rasteriser's frame is mostly the cost of the pixels it shades. The UI is always drawn
// at full size over it. `SetRenderScale` overrides the level's choice (0 returns to it).
constexpr float kLowRenderScale = 0.5f;
float RenderScale();
void SetRenderScale(float scale);

}  // namespace engine
