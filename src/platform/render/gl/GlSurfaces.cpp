// Submission of the scene's draw lists: surfaces batched by program, material and mesh, outline
// hulls, particle quads, the sky and debug lines.
#include "platform/render/gl/GlRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlVertex.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <vector>

namespace engine::gl {

// The empty vertex array feeds no attributes, so the vertex shader has to make the three corners
// from the vertex index alone. viewProj must be invertible, as its inverse takes clip-space points
// back to world space.
void GlRenderer::DrawSky(const Matrix4& viewProj, const Vector3& cameraPos) {
  const RenderSettings& s = RenderSettings::Current();
  glUseProgram(sky_.id);
  const Matrix4 inverse = glm::inverse(viewProj);
  glUniformMatrix4fv(sky_.inverseViewProj, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(sky_.cameraPos, 1, glm::value_ptr(cameraPos));
  // ScenePrint hashes these three settings. Another setting read here has to be hashed there too,
  // or a still picture would be reused after it changed.
  const Vector3 top = Rgb(s.skyTop), horizon = Rgb(s.skyHorizon), ground = Rgb(s.ambientGround);
  glUniform3fv(sky_.top, 1, glm::value_ptr(top));
  glUniform3fv(sky_.horizon, 1, glm::value_ptr(horizon));
  glUniform3fv(sky_.ground, 1, glm::value_ptr(ground));
  glUniform4fv(sky_.veil, 1, glm::value_ptr(veil_));
  glDepthMask(GL_FALSE);
  // With no depth test the triangle paints over whatever it covers, so surfaces must come after
  // the sky, and the depth they test against is left as it was.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Culling, depth test and depth writes are switched on outright, not put back to what the caller
  // had.
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

// Walks the list in its given order and touches GL state only where an item differs from the one
// before, so the sorting done beforehand decides how many switches there are. It expects culling
// on and clockwise front faces at entry, matching the initial `cull` and `flipped`. For blended
// items it picks the blend function but does not enable blending; that is up to the caller.
void GlRenderer::DrawSurfaces(std::vector<DrawItem>& items, const PassState& pass, bool blended) {
  SurfaceProgram* program = nullptr;
  uint32_t programFlags = ~0u;
  const Material* material = nullptr;
  const Mesh* mesh = nullptr;
  bool cull = true;
  bool flipped = false;
  int blend = -1;  // 0 alpha, 1 additive
  for (const DrawItem& item : items) {
    if (item.flags != programFlags) {
      program = Surface(item.flags, pass.lighting.pointCount);
      // Remembered before the null check: later items with the same flags are then skipped below
      // without asking for the failed program again.
      programFlags = item.flags;
      if (!program) continue;
      UseSurface(*program, pass);
      // Uniforms belong to a program, so forgetting the material makes the next block send its
      // values to the new one, even if the material itself is unchanged.
      material = nullptr;
    }
    if (!program) continue;
    if (item.material != material) {
      material = item.material;
      if (item.flags & kSurfaceTextured) {
        glActiveTexture(GL_TEXTURE0);
        EnsureTexture(material->MainTexture().get());
      }
      const Vector3 emission = FrameBuilder::Linear(material->Emission());
      glUniform3fv(program->emission, 1, glm::value_ptr(emission));
      // `cull` mirrors the GL switch, so equality means the switch is wrong for this material:
      // culling on (true) with a double-sided material (true) turns it off.
      if (material->DoubleSided() == cull) {
        cull = !material->DoubleSided();
        cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
      }
      if (blended) {
        const int wanted = material->Mode() == MaterialMode::Additive ? 1 : 0;
        // What an additive surface adds is only dimmed by a veil: its colour is not mixed in.
        if (pass.veil.a > 0) {
          // Sent again with each new material, since an alpha material after an additive one needs
          // the veil's colour back.
          const Vector4 veil = wanted == 1 ? Vector4(0, 0, 0, pass.veil.a) : pass.veil;
          glUniform4fv(program->veil, 1, glm::value_ptr(veil));
        }
        if (wanted != blend) {
          blend = wanted;
          if (wanted == 1) {
            // The target's alpha is kept as it is; only colour is added.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
          } else {
            // Alpha builds up as coverage: 0.5 drawn over 0.5 gives 0.5 + 0.5 * (1 - 0.5) = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          }
        }
      }
    }
    if (item.mesh != mesh) {
      mesh = item.mesh;
      // Has to run before the vertex array is read from mesh->gpu on the next line.
      EnsureMesh(*mesh, dynamic_cast<const SkinnedMeshRenderer*>(item.renderer) != nullptr);
      glBindVertexArray(mesh->gpu.vao);
    }
    const Matrix4& model = *item.model;
    const glm::mat3 linear(model);
    // A negative determinant means the matrix mirrors, which reverses the winding on screen. Scale
    // (-1, 1, 1) gives -1 and flips the front face; (-1, -1, 1) gives 1, a mere rotation, and does
    // not.
    const bool mirror = glm::determinant(linear) < 0;
    if (mirror != flipped) {
      flipped = mirror;
      glFrontFace(flipped ? GL_CCW : GL_CW);
    }
    // The inverse transpose keeps normals perpendicular under uneven scale: for scale (2, 1, 1) it
    // is (0.5, 1, 1).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    const Color& mc = material->GetColor();
    const Color& tint = item.renderer->tint;
    // Linear, like the vertex colours it multiplies: a power of a product is the product of powers.
    const Vector3 albedo = FrameBuilder::Linear(Color(mc.r * tint.r, mc.g * tint.g, mc.b * tint.b, 1));
    // Alpha is a coverage and stays out of the linear conversion: 0.5 times a tint of 0.5 is 0.25.
    const Vector4 color(albedo, mc.a * tint.a);
    glUniformMatrix4fv(program->model, 1, GL_FALSE, glm::value_ptr(model));
    // A location is -1 when the linked program does not use the uniform.
    if (program->normalMatrix >= 0)
      glUniformMatrix3fv(program->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(program->color, 1, glm::value_ptr(color));
    if ((item.flags & kSurfaceSkinned) && program->bones >= 0) {
      const auto& palette = static_cast<const SkinnedMeshRenderer*>(item.renderer)->SkinningPalette();
      // Three vectors a bone instead of four: the bottom row of an affine matrix is 0, 0, 0, 1 and
      // need not be sent. glm indexes by column first, so each row is gathered across the four
      // columns; bone 2 fills entries 6 to 8.
      boneRows_.resize(palette.size() * 3);
      for (size_t b = 0; b < palette.size(); ++b) {
        for (int row = 0; row < 3; ++row)
          boneRows_[b * 3 + static_cast<size_t>(row)] =
              Vector4(palette[b][0][row], palette[b][1][row], palette[b][2][row], palette[b][3][row]);
      }
      glUniform4fv(program->bones, static_cast<GLsizei>(boneRows_.size()), glm::value_ptr(boneRows_[0]));
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->Triangles().size()), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += mesh->TriangleCount();
  }
  // Puts back the winding and culling assumed at entry. The blend function stays as the last
  // material set it.
  if (flipped) glFrontFace(GL_CW);
  if (!cull) glEnable(GL_CULL_FACE);
}

// Draws each target's mesh a second time with front faces culled. Blending is expected to be off
// at entry, since only translucent outlines enable it.
void GlRenderer::DrawOutlines(const PassState& pass) {
  const auto& outlines = RenderWorld::Current().Outlines();
  if (outlines.empty()) return;
  glUseProgram(outline_.id);
  glUniformMatrix4fv(outline_.viewProj, 1, GL_FALSE, glm::value_ptr(pass.viewProj));
  glUniform2f(outline_.viewport, static_cast<float>(pass.viewport.width),
              static_cast<float>(pass.viewport.height));
  glUniform4fv(outline_.veil, 1, glm::value_ptr(pass.veil));
  // The pushed-out hull seen from inside: only its far side shows, around the object's silhouette.
  glCullFace(GL_FRONT);
  for (const Outline* o : outlines) {
    // ScenePrint skips outlines by the same two tests; keep them in step, so that whatever is
    // drawn here is also in the print.
    if (o->width <= 0 || o->color.a <= 0) continue;
    if (!(pass.cullingMask & (1u << o->GetGameObject().Layer()))) continue;
    if (o->color.a < 1) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glUniform4f(outline_.color, o->color.r, o->color.g, o->color.b, o->color.a);
    // With pixelScale_ at 0.5, a width of 4 is sent as 2.
    glUniform1f(outline_.width, o->width * pixelScale_);
    for (Renderer* r : o->Targets()) {
      if (!BoxVisible(pass.planes, r->WorldBounds())) continue;
      // No bone palette is sent on this path, so a skinned renderer's pose must already be in the
      // vertices of this mesh.
      const Mesh* mesh = PosedOrSourceMesh(*r);
      EnsureMesh(*mesh, dynamic_cast<const SkinnedMeshRenderer*>(r) != nullptr);
      glBindVertexArray(mesh->gpu.vao);
      const Matrix4& model = r->GetTransform().LocalToWorldMatrix();
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
      glUniformMatrix4fv(outline_.model, 1, GL_FALSE, glm::value_ptr(model));
      glUniformMatrix3fv(outline_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->Triangles().size()), GL_UNSIGNED_INT, nullptr);
      ++stats_.drawCalls;
    }
    // Switched off after each outline, so an opaque one following a translucent one is not
    // blended.
    glDisable(GL_BLEND);
  }
  glCullFace(GL_BACK);
}

// Leaves the vertex array bound for the caller's draw call, which must come before the next call
// here, as that replaces the contents.
void GlRenderer::StreamSprites(const void* vertices, size_t vertexBytes, const uint32_t* indices,
                               size_t indexCount, bool uiLayout) {
  // Bound first because the element buffer binding is part of the vertex array: the index upload
  // below lands in the buffer of whichever array is bound. The GL_ARRAY_BUFFER binding is not,
  // hence the explicit bind.
  glBindVertexArray(uiLayout ? uiVao_ : streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  // Orphan and refill: the driver never waits for last frame's copy.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STREAM_DRAW);
  if (indices) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)), indices,
                 GL_STREAM_DRAW);
  }
}

// One draw call for each system with something to show, in the order of the world's list; nothing
// is sorted by depth here. Blending must already be enabled.
void GlRenderer::DrawParticles(const PassState& pass) {
  const auto& systems = RenderWorld::Current().ParticleSystems();
  if (systems.empty()) return;
  const SpriteProgram& program = UseSprite(true, false, pass.viewProj);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_CULL_FACE);
  std::vector<SpriteVertex> vertices;
  for (const ParticleSystem* ps : systems) {
    if (ps->ParticleCount() == 0) continue;
    if (!(pass.cullingMask & (1u << ps->GetGameObject().Layer()))) continue;
    vertices.clear();
    scratchIndices_.clear();
    vertices.reserve(static_cast<size_t>(ps->ParticleCount()) * 4);
    for (const ParticleSystem::Particle& p : ps->Particles()) {
      if (ps->SizeOf(p) <= 0) continue;
      const Color c = ps->ColorOf(p);
      const uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
      Vector3 corners[4];
      ps->QuadCorners(p, pass.cameraRight, pass.cameraUp, corners);
      const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      // Counts only the quads kept so far, so skipped particles leave no gap: the second kept one
      // has base 4 and indices 4, 5, 6, 4, 6, 7.
      const uint32_t base = static_cast<uint32_t>(vertices.size());
      for (int i = 0; i < 4; ++i) {
        SpriteVertex v;
        std::memcpy(v.position, &corners[i], sizeof(v.position));
        v.uv[0] = uvs[i][0];
        v.uv[1] = uvs[i][1];
        std::memcpy(v.color, rgba, 4);
        vertices.push_back(v);
      }
      scratchIndices_.insert(scratchIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (vertices.empty()) continue;
    // The program chosen above samples a texture, so a system without one gets dot_.
    EnsureTexture(ps->texture ? ps->texture.get() : dot_.get());
    const Vector4 veil = ps->additive ? Vector4(0, 0, 0, pass.veil.a) : pass.veil;
    if (program.veil >= 0) glUniform4fv(program.veil, 1, glm::value_ptr(veil));
    if (ps->additive) {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    StreamSprites(vertices.data(), vertices.size() * sizeof(SpriteVertex), scratchIndices_.data(),
                  scratchIndices_.size(), false);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scratchIndices_.size()), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  glEnable(GL_CULL_FACE);
}

// Two vertices a line and no indices, hence the null index pointer and glDrawArrays. ScenePrint
// refuses a print while enabled debug lines exist, so they need no hashing.
void GlRenderer::DrawLines(const Matrix4& viewProj) {
  std::vector<SpriteVertex> vertices;
  vertices.reserve(DebugDraw::Lines().size() * 2);
  for (const DebugLine& l : DebugDraw::Lines()) {
    const uint8_t rgba[4] = {ToByte(l.color.r), ToByte(l.color.g), ToByte(l.color.b), ToByte(l.color.a)};
    for (const Vector3& p : {l.from, l.to}) {
      // Zeroed so that the unused uv holds no stray values.
      SpriteVertex v{};
      std::memcpy(v.position, &p, sizeof(v.position));
      std::memcpy(v.color, rgba, 4);
      vertices.push_back(v);
    }
  }
  UseSprite(false, false, viewProj);
  StreamSprites(vertices.data(), vertices.size() * sizeof(SpriteVertex), nullptr, 0, false);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
  ++stats_.drawCalls;
}


}  // namespace engine::gl
