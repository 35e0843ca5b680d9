// Generated UI shapes: white with antialiased edges, so colour and tint do the rest.
#include "platform/ui/UiSprites.h"

#include "platform/core/Asset.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {
namespace {

// Coverage of a pixel by a shape given as a signed distance (negative inside), one pixel soft.
uint8_t Coverage(float distance) {
  // The half shift centres the soft edge on the outline: distance 0 gives 0.5 * 255, cut to 127,
  // while -0.5 or less gives 255 and 0.5 or more gives 0.
  return static_cast<uint8_t>(std::clamp(0.5f - distance, 0.0f, 1.0f) * 255.0f);
}

template <class Distance>
std::shared_ptr<Sprite> Make(int size, Distance&& distance, Vector2 pivot = {0.5f, 0.5f}) {
  auto tex = std::make_shared<Texture>(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Samples at the pixel's centre, so shapes centred on size / 2 come out symmetric.
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      tex->SetPixel(x, y, 255, 255, 255, Coverage(distance(px, py)));
    }
  }
  return std::make_shared<Sprite>(tex, Vector4(0, 0, 0, 0), pivot);
}

std::map<std::string, std::shared_ptr<Sprite>>& Sprites() {
  // Built once, on the first call; later calls hand out the same shared sprites.
  static std::map<std::string, std::shared_ptr<Sprite>> sprites = [] {
    std::map<std::string, std::shared_ptr<Sprite>> m;
    constexpr int kRounded = 64;
    constexpr float kRadius = kRoundedSpriteBorder;
    m["UI/Rounded"] = Make(kRounded, [](float x, float y) {
      const float half = kRounded * 0.5f;
      // Half is 32 and the radius 24, so q is measured from an inner box reaching 8 from the
      // centre. At (63.5, 32.5) qx is 23.5 and qy -7.5, giving 23.5 - 24 = -0.5, still fully
      // covered; the corner pixel (0.5, 0.5) gives about 33.2 - 24 = 9.2 and stays clear.
      const float qx = std::abs(x - half) - (half - kRadius);
      const float qy = std::abs(y - half) - (half - kRadius);
      const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
      return outside + std::min(std::max(qx, qy), 0.0f) - kRadius;
    });
    // The rounded shape's edge only: a focus frame, drawn sliced around whatever has the focus.
    m["UI/RoundedFrame"] = Make(kRounded, [](float x, float y) {
      const float half = kRounded * 0.5f;
      const float qx = std::abs(x - half) - (half - kRadius);
      const float qy = std::abs(y - half) - (half - kRadius);
      const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
      const float d = outside + std::min(std::max(qx, qy), 0.0f) - kRadius;
      constexpr float kThickness = 7;
      // Negative only for d between -7 and 0, so the band lies inside the filled shape's outline.
      return std::abs(d + kThickness * 0.5f) - kThickness * 0.5f;
    });
    constexpr int kRound = 128;
    m["UI/Circle"] = Make(kRound, [](float x, float y) {
      // Radius 63, one pixel short of the texture's edge, leaves room for the soft rim.
      return std::hypot(x - kRound * 0.5f, y - kRound * 0.5f) - (kRound * 0.5f - 1);
    });
    m["UI/Ring"] = Make(kRound, [](float x, float y) {
      const float r = std::hypot(x - kRound * 0.5f, y - kRound * 0.5f);
      constexpr float kOuter = kRound * 0.5f - 1, kThickness = 14;
      // The band's middle is at radius 56, so it covers 49 to 63.
      return std::abs(r - (kOuter - kThickness * 0.5f)) - kThickness * 0.5f;
    });
    m["UI/White"] = Make(4, [](float, float) { return -1.0f; });
    for (auto& [name, sprite] : m) {
      sprite->SetName(name);
      sprite->GetTexture()->SetName(name);
    }
    return m;
  }();
  return sprites;
}

}  // namespace

std::shared_ptr<Sprite> BuiltinUiSprite(const std::string& name) {
  auto& s = Sprites();
  auto it = s.find(name);
  return it == s.end() ? nullptr : it->second;
}

void AddBuiltinUiSprites() {
  for (const auto& [name, sprite] : Sprites()) AssetDatabase::Add<Sprite>(name, sprite);
}

}  // namespace engine
