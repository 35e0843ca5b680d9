// The quality level and its automatic choice.
#include "platform/render/RenderQuality.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {
// Holds the quality level, the automatic level and an optional render scale for the whole process.
// ChooseRenderQuality only works out a level and stores nothing, so its result has to be passed to
// the setters to take effect.
RenderQuality g_quality = RenderQuality::High;
RenderQuality g_automatic = RenderQuality::High;
float g_scale = 0;  // 0: the level's own

std::string Lower(std::string s) {
  // The unsigned char matters: tolower is undefined for negative values, which a plain char may
  // hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

RenderQuality CurrentRenderQuality() { return g_quality; }
RenderQuality AutomaticRenderQuality() { return g_automatic; }
void SetAutomaticRenderQuality(RenderQuality quality) { g_automatic = quality; }
void SetRenderQuality(RenderQuality quality) { g_quality = quality; }

RenderQuality ChooseRenderQuality(const std::string& requested, const std::string& glRenderer) {
  const std::string asked = Lower(requested);
  if (asked == "low") return RenderQuality::Low;
  if (asked == "high") return RenderQuality::High;
  const std::string r = Lower(glRenderer);
  // Software renderers are slow, so a name found anywhere in the driver's string selects Low,
  // unless the request named a level.
  for (const char* software : {"llvmpipe", "softpipe", "swiftshader", "software", "swrast"}) {
    if (r.find(software) != std::string::npos) return RenderQuality::Low;
  }
  return RenderQuality::High;
}

const char* RenderQualityName(RenderQuality quality) { return quality == RenderQuality::Low ? "low" : "high"; }

float RenderScale() {
  if (g_scale > 0) return g_scale;
  return g_quality == RenderQuality::Low ? kLowRenderScale : 1.0f;
}
// A scale of 1.5 is stored as 1; zero or less removes the override.
void SetRenderScale(float scale) { g_scale = scale > 0 ? std::min(scale, 1.0f) : 0; }

}  // namespace engine
