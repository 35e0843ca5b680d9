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
  const bool veiled = veil_.a > 0;
  // Under a black veil a textured sprite's colour is only scaled, which the vertex step does: its
  // fragment step is then the plain texture read times the colour, the rasteriser's fast path.
  const bool black = veiled && textured && veil_.r == 0 && veil_.g == 0 && veil_.b == 0;
  SpriteProgram& p = sprites_[(textured ? 1 : 0) | (clip ? 2 : 0) | (veiled ? 4 : 0) | (black ? 8 : 0)];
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
  const size_t indexCount = std::min<size_t>(list.indices.size(), toIndex);
  const uint32_t vertexCount = static_cast<uint32_t>(list.vertices.size());

  // The runs: each triangle asks whether it needs blending and whether it needs its texture. A
  // software rasteriser pays for both on every pixel, and most of a UI is solid: the middle of a
  // nine-sliced panel reads plain white texels, a background has no texture. A triangle wholly
  // under a later opaque piece of UI is not drawn at all.
  uiRuns_.clear();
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
    const bool clipped = cmd.clipRect.z >= 0;
    UiRun base;
    base.texture = cmd.texture.get();
    base.shaderClip = clipped && !viewport;
    if (base.shaderClip) base.clip = cmd.clipRect;
    if (viewport && clipped) {
      const int x0 = std::max(viewport[0], static_cast<int>(std::floor(cmd.clipRect.x)));
      const int y0 = std::max(viewport[1], static_cast<int>(std::floor(cmd.clipRect.y)));
      const int x1 =
          std::min(viewport[0] + viewport[2], static_cast<int>(std::ceil(cmd.clipRect.x + cmd.clipRect.z)));
      const int y1 =
          std::min(viewport[1] + viewport[3], static_cast<int>(std::ceil(cmd.clipRect.y + cmd.clipRect.w)));
      if (x1 <= x0 || y1 <= y0) continue;
      base.scissor = true;
      base.clip = Vector4(x0, y0, x1 - x0, y1 - y0);
    }
    // A triangle's kind, and its box (min x, min y, max x, max y of its corners).
    auto kind = [&](uint32_t first, Vector4& box) {
      Vector2 lo(1e30f), hi(-1e30f), at(1e30f), to(-1e30f);
      bool solidColour = true;
      for (uint32_t k = 0; k < 3; ++k) {
        const uint32_t v = list.indices[first + k];
        if (v >= vertexCount) {
          box = Vector4(-1e30f, -1e30f, 1e30f, 1e30f);  // anywhere: nothing moves past it
          return 3;
        }
        solidColour = solidColour && list.vertices[v].color.a >= 1.0f;
        lo = glm::min(lo, list.vertices[v].uv);
        hi = glm::max(hi, list.vertices[v].uv);
        at = glm::min(at, list.vertices[v].position);
        to = glm::max(to, list.vertices[v].position);
      }
      box = Vector4(at, to);
      if (uiListAt_ != kNoUiList && FrameBuilder::HiddenByLaterUi(opaqueUi_, box, uiListAt_, first)) return kHidden;
      const int texels = textured ? TexelsUnder(cmd.texture, lo, hi) : 3;
      const bool blend = !solidColour || !(texels & 1);
      const bool sample = !(texels & 2);
      return (blend ? 1 : 0) | (sample ? 2 : 0);
    };
    uint32_t runStart = cmd.firstIndex;
    Vector4 runBox, box;
    int runKind = kind(runStart, runBox);
    const uint32_t end = cmd.firstIndex + count;
    for (uint32_t i = runStart + 3; i <= end; i += 3) {
      const int next = i < end ? kind(i, box) : -1;
      if (next == runKind) {
        runBox = Vector4(glm::min(Vector2(runBox), Vector2(box)),
                         glm::max(Vector2(runBox.z, runBox.w), Vector2(box.z, box.w)));
        continue;
      }
      if (runKind == kHidden) {
        stats_.uiHidden += static_cast<int>(i - runStart) / 3;
      } else {
        UiRun run = base;
        run.first = runStart;
        run.count = i - runStart;
        run.kind = runKind;
        run.box = runBox;
        uiRuns_.push_back(run);
      }
      runStart = i;
      runKind = next;
      runBox = box;
    }
  }
  if (uiRuns_.empty()) return;

  // The batches: a run joins the latest batch of its state when nothing drawn between that batch's
  // first run and it, outside the batch, overlaps it; the picture is then the same, in fewer draws.
  // A world-space list keeps its order, as its canvas may stand at any angle.
  uiBatches_.clear();
  const auto sameState = [](const UiRun& a, const UiRun& b) {
    return a.texture == b.texture && a.kind == b.kind && a.scissor == b.scissor && a.shaderClip == b.shaderClip &&
           a.clip == b.clip;
  };
  const auto overlap = [](const Vector4& a, const Vector4& b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
  };
  for (size_t r = 0; r < uiRuns_.size(); ++r) {
    UiRun& run = uiRuns_[r];
    size_t joined = uiBatches_.size();
    if (viewport) {
      for (size_t b = uiBatches_.size(); b-- > 0;) {
        if (!sameState(uiRuns_[uiBatches_[b].firstRun], run)) continue;
        bool clear = true;
        for (size_t k = uiBatches_[b].firstRun + 1; k < r && clear; ++k) {
          clear = uiRuns_[k].batch == b || !overlap(uiRuns_[k].box, run.box);
        }
        if (clear) joined = b;
        break;
      }
    }
    if (joined == uiBatches_.size()) uiBatches_.push_back({r, 0, 0});
    run.batch = joined;
    uiBatches_[joined].count += run.count;
  }
  // Each batch's indices side by side, its runs in their order.
  uint32_t total = 0;
  for (UiBatch& b : uiBatches_) {
    b.offset = total;
    total += b.count;
    b.count = 0;
  }
  scratchIndices_.resize(total);
  for (const UiRun& run : uiRuns_) {
    UiBatch& b = uiBatches_[run.batch];
    std::copy_n(list.indices.begin() + run.first, run.count, scratchIndices_.begin() + b.offset + b.count);
    b.count += run.count;
  }

  glActiveTexture(GL_TEXTURE0);
  StreamSprites(list.vertices.data(), list.vertices.size() * sizeof(UiVertex), scratchIndices_.data(),
                scratchIndices_.size(), true);
  int program = -1;
  const SpriteProgram* used = nullptr;
  bool blending = true;
  glEnable(GL_BLEND);
  for (const UiBatch& b : uiBatches_) {
    const UiRun& run = uiRuns_[b.firstRun];
    if (run.kind & 2) EnsureTexture(run.texture);
    if (viewport) {
      if (run.scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<int>(run.clip.x), static_cast<int>(run.clip.y), static_cast<int>(run.clip.z),
                  static_cast<int>(run.clip.w));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
    }
    const bool blend = run.kind & 1;
    if (blend != blending) {
      blending = blend;
      blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    }
    const int wanted = ((run.kind & 2) ? 1 : 0) | (run.shaderClip ? 2 : 0);
    if (wanted != program) {
      program = wanted;
      used = &UseSprite(wanted & 1, run.shaderClip, matrix);
    }
    if (run.shaderClip) glUniform4f(used->clip, run.clip.x, run.clip.y, run.clip.z, run.clip.w);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.offset) * sizeof(uint32_t)));
    ++stats_.drawCalls;
  }
  if (viewport) glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
}

}  // namespace engine::gl
