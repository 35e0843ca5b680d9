// Screen-space and world-space UI lists: streamed vertices, scissor or shader clipping, and runs of
// triangles that skip blending or texturing where their texels allow.
#include "platform/render/gl/GlRenderer.h"

#include "platform/render/Texture.h"
#include "platform/render/UiDrawList.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine::gl {

int GlRenderer::TexelsUnder(const std::shared_ptr<Texture>& texture, Vector2 uvMin, Vector2 uvMax) {
  constexpr int kSolid = 1, kWhite = 2;
  if (texture->gpuRendered) return kSolid;
  // Glyphs change the atlas often; tables of it would be rebuilt for every new glyph and answer
  // "see-through" for every one anyway.
  if (texture->seeThroughPieces) return 0;
  AlphaTable& t = alphaTables_[texture.get()];
  t.usedFrame = frameNumber_;
  const size_t stride = static_cast<size_t>(texture->Width()) + 1;
  if (t.texture.lock() != texture || t.version != texture->version) {
    t.texture = texture;
    t.version = texture->version;
    t.width = texture->Width();
    t.height = texture->Height();
    const auto& px = texture->Pixels();
    const size_t channels = static_cast<size_t>(texture->Channels());
    t.seeThrough.assign(stride * (static_cast<size_t>(t.height) + 1), 0);
    t.notWhite.assign(t.seeThrough.size(), 0);
    if (px.size() < static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * channels) {
      t.width = t.height = 0;
      return 0;
    }
    for (int y = 0; y < t.height; ++y) {
      uint32_t clearRow = 0, colourRow = 0;
      for (int x = 0; x < t.width; ++x) {
        const uint8_t* p =
            &px[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * channels];
        // A one-channel texture is white at its alpha.
        const uint8_t alpha = p[channels - 1];
        clearRow += alpha != 255;
        colourRow += (channels == 1 ? alpha : (p[0] & p[1] & p[2] & alpha)) != 255;
        const size_t at = (static_cast<size_t>(y) + 1) * stride + static_cast<size_t>(x) + 1;
        t.seeThrough[at] = t.seeThrough[at - stride] + clearRow;
        t.notWhite[at] = t.notWhite[at - stride] + colourRow;
      }
    }
  }
  if (t.width == 0 || t.height == 0) return 0;
  // Texels the box touches, one extra on each side for linear filtering.
  const int x0 = std::clamp(static_cast<int>(std::floor(uvMin.x * t.width)) - 1, 0, t.width);
  const int y0 = std::clamp(static_cast<int>(std::floor(uvMin.y * t.height)) - 1, 0, t.height);
  const int x1 = std::clamp(static_cast<int>(std::ceil(uvMax.x * t.width)) + 1, 0, t.width);
  const int y1 = std::clamp(static_cast<int>(std::ceil(uvMax.y * t.height)) + 1, 0, t.height);
  auto count = [&](const std::vector<uint32_t>& table) {
    auto at = [&](int x, int y) { return table[static_cast<size_t>(y) * stride + static_cast<size_t>(x)]; };
    return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
  };
  if (count(t.notWhite) == 0) return kSolid | kWhite;
  return count(t.seeThrough) == 0 ? kSolid : 0;
}

bool GlRenderer::SolidTexels(void* self, const UiDrawCommand& command, Vector2 uvMin, Vector2 uvMax) {
  return (static_cast<GlRenderer*>(self)->TexelsUnder(command.texture, uvMin, uvMax) & 1) != 0;
}

GlRenderer::SpriteProgram& GlRenderer::UseSprite(bool textured, bool clip, const Matrix4& matrix) {
  SpriteProgram& p = sprites_[(textured ? 1 : 0) | (clip ? 2 : 0) | (veil_.a > 0 ? 4 : 0)];
  glUseProgram(p.id);
  glUniformMatrix4fv(p.matrix, 1, GL_FALSE, glm::value_ptr(matrix));
  if (p.veil >= 0) glUniform4fv(p.veil, 1, glm::value_ptr(veil_));
  return p;
}

namespace {
constexpr int kHidden = 4;  // a run of triangles that is not drawn
}  // namespace

void GlRenderer::DrawUiList(const UiDrawList& list, const Matrix4& matrix, const int* viewport, uint32_t fromIndex,
                            uint32_t toIndex) {
  if (list.vertices.empty() || list.indices.empty() || list.commands.empty()) return;
  glActiveTexture(GL_TEXTURE0);
  StreamSprites(list.vertices.data(), list.vertices.size() * sizeof(UiVertex), list.indices.data(),
                list.indices.size(), true);
  const size_t indexCount = std::min<size_t>(list.indices.size(), toIndex);
  const uint32_t vertexCount = static_cast<uint32_t>(list.vertices.size());
  int program = -1;
  const SpriteProgram* used = nullptr;
  bool blending = true;
  glEnable(GL_BLEND);
  for (const UiDrawCommand& whole : list.commands) {
    if (whole.firstIndex + whole.indexCount <= fromIndex) continue;
    UiDrawCommand cmd = whole;
    if (cmd.firstIndex < fromIndex) {
      cmd.indexCount -= fromIndex - cmd.firstIndex;
      cmd.firstIndex = fromIndex;
    }
    if (cmd.indexCount == 0 || cmd.firstIndex >= indexCount) continue;
    const uint32_t count =
        std::min<uint32_t>(cmd.indexCount, static_cast<uint32_t>(indexCount - cmd.firstIndex)) / 3 * 3;
    const bool textured = cmd.texture != nullptr;
    if (textured) EnsureTexture(cmd.texture.get());
    const bool clipped = cmd.clipRect.z >= 0;
    const bool shaderClip = clipped && !viewport;
    if (viewport) {
      if (clipped) {
        const int x0 = std::max(viewport[0], static_cast<int>(std::floor(cmd.clipRect.x)));
        const int y0 = std::max(viewport[1], static_cast<int>(std::floor(cmd.clipRect.y)));
        const int x1 =
            std::min(viewport[0] + viewport[2], static_cast<int>(std::ceil(cmd.clipRect.x + cmd.clipRect.z)));
        const int y1 =
            std::min(viewport[1] + viewport[3], static_cast<int>(std::ceil(cmd.clipRect.y + cmd.clipRect.w)));
        if (x1 <= x0 || y1 <= y0) continue;
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, x1 - x0, y1 - y0);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
    }
    // Each triangle: does it need blending, does it need its texture? A software rasteriser pays
    // for both on every pixel, and most of a UI is solid: the middle of a nine-sliced panel reads
    // plain white texels, a background has no texture. Runs of alike triangles keep their order,
    // so overlaps within a command still paint right.
    // A triangle wholly under a later opaque piece of UI is not drawn at all.
    auto kind = [&](uint32_t first) {
      Vector2 lo(1e30f), hi(-1e30f), at(1e30f), to(-1e30f);
      bool solidColour = true;
      for (uint32_t k = 0; k < 3; ++k) {
        const uint32_t v = list.indices[first + k];
        if (v >= vertexCount) return 3;
        solidColour = solidColour && list.vertices[v].color.a >= 1.0f;
        lo = glm::min(lo, list.vertices[v].uv);
        hi = glm::max(hi, list.vertices[v].uv);
        at = glm::min(at, list.vertices[v].position);
        to = glm::max(to, list.vertices[v].position);
      }
      if (uiListAt_ != kNoUiList && FrameBuilder::HiddenByLaterUi(opaqueUi_, Vector4(at, to), uiListAt_, first))
        return kHidden;
      const int texels = textured ? TexelsUnder(cmd.texture, lo, hi) : 3;
      const bool blend = !solidColour || !(texels & 1);
      const bool sample = !(texels & 2);
      return (blend ? 1 : 0) | (sample ? 2 : 0);
    };
    uint32_t runStart = cmd.firstIndex;
    int runKind = kind(runStart);
    const uint32_t end = cmd.firstIndex + count;
    for (uint32_t i = runStart + 3; i <= end; i += 3) {
      const int next = i < end ? kind(i) : -1;
      if (next == runKind) continue;
      if (runKind == kHidden) {
        stats_.uiHidden += static_cast<int>(i - runStart) / 3;
        runStart = i;
        runKind = next;
        continue;
      }
      const bool blend = runKind & 1;
      if (blend != blending) {
        blending = blend;
        blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
      }
      const int wanted = ((runKind & 2) ? 1 : 0) | (shaderClip ? 2 : 0);
      if (wanted != program) {
        program = wanted;
        used = &UseSprite(wanted & 1, shaderClip, matrix);
      }
      if (shaderClip) glUniform4f(used->clip, cmd.clipRect.x, cmd.clipRect.y, cmd.clipRect.z, cmd.clipRect.w);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(i - runStart), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(runStart) * sizeof(uint32_t)));
      ++stats_.drawCalls;
      runStart = i;
      runKind = next;
    }
  }
  if (viewport) glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
}


}  // namespace engine::gl
