// Render textures: size, the colour texture, GPU release and the named loader.
#include "platform/render/RenderTexture.h"

#include "platform/render/GpuResources.h"
#include "platform/render/RenderTextureSize.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
// Pairs a clamped size with a colour Texture marked as GPU-drawn, hands the framebuffer and depth
// buffer to GpuResources on destruction, and builds targets from names. The constructor clamps
// each side into 1..4096, while LoadNamed refuses a size outside that range, so a mistyped name is
// reported and not quietly resized.
constexpr int kMaxSide = 4096;
}

RenderTexture::RenderTexture(int width, int height)
    : width_(std::clamp(width, 1, kMaxSide)), height_(std::clamp(height, 1, kMaxSide)) {
  color_ = std::make_shared<Texture>(width_, height_);
  color_->gpuRendered = true;
  color_->clampEdges = true;
}

RenderTexture::~RenderTexture() {
  GpuResources::Release(GpuObjectKind::Framebuffer, gpuFramebuffer, gpuContext);
  GpuResources::Release(GpuObjectKind::Renderbuffer, gpuDepth, gpuContext);
}

std::shared_ptr<RenderTexture> RenderTexture::LoadNamed(const std::string& name, std::string* error) {
  int width = 512, height = 512;
  const auto at = name.rfind('@');
  if (at != std::string::npos) {
    char tail = 0;
    // The trailing %c has to stay unmatched: "640x360" converts two items and passes, "640x360p"
    // converts three and is refused. Without it, text after the height would go unnoticed.
    if (std::sscanf(name.c_str() + at + 1, "%dx%d%c", &width, &height, &tail) != 2 || width < 1 ||
        height < 1 || width > kMaxSide || height > kMaxSide) {
      if (error) *error = "bad render texture size in \"" + name + "\" (NAME@WIDTHxHEIGHT, at most 4096)";
      return nullptr;
    }
  }
  if (name.empty() || at == 0) {
    if (error) *error = "a render texture needs a name";
    return nullptr;
  }
  auto rt = std::make_shared<RenderTexture>(width, height);
  rt->color_->SetName(name);
  return rt;
}

int RenderTextureWidth(const RenderTexture& texture) { return texture.Width(); }
int RenderTextureHeight(const RenderTexture& texture) { return texture.Height(); }
}  // namespace engine
