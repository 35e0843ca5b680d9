// GPU copies of meshes, textures and render targets, made on first use and refreshed when their
// CPU side changes version or the GL context is new.
#include "platform/render/gl/GlRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlVertex.h"

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

namespace engine::gl {

std::shared_ptr<Texture> MakeParticleDot() {
  constexpr int kSize = 32;
  auto t = std::make_shared<Texture>(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp((1.0f - d) * 2.5f, 0.0f, 1.0f);
      t->SetPixel(x, y, 255, 255, 255, ToByte(a * a * (3 - 2 * a)));
    }
  }
  t->SetName("ParticleDot");
  return t;
}

void GlRenderer::EnsureMesh(const Mesh& mesh, bool dynamic) {
  const uint32_t context = GpuResources::CurrentContext();
  if (mesh.gpu.context != context) mesh.gpu = {};
  if (mesh.gpu.vao && mesh.gpu.version == mesh.Version()) return;
  if (!mesh.gpu.vao) {
    glGenVertexArrays(1, &mesh.gpu.vao);
    glGenBuffers(1, &mesh.gpu.vbo);
    glGenBuffers(1, &mesh.gpu.ibo);
    mesh.gpu.context = context;
    glBindVertexArray(mesh.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpu.ibo);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_SHORT, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, outline)));
  } else {
    glBindVertexArray(mesh.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.gpu.vbo);
  }
  const auto& p = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& uv = mesh.Uv();
  const auto& c = mesh.Colors();
  const auto& o = mesh.OutlineNormals();
  // A mesh whose surface data was let go after an upload to an earlier context has only its
  // positions left: it goes up white, facing up, so it shows, and says so.
  const bool whole = n.size() == p.size() && uv.size() == p.size() && c.size() == p.size();
  if (!whole) Log::Error("renderer: mesh " + mesh.Name() + " is uploaded again without its surface data");
  const Vector3 up = math::Up();
  const Vector2 noUv(0);
  const Color white = Color::White();
  std::vector<MeshVertex> vertices(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    MeshVertex& v = vertices[i];
    std::memcpy(v.position, &p[i], sizeof(v.position));
    std::memcpy(v.normal, whole ? &n[i] : &up, sizeof(v.normal));
    std::memcpy(v.uv, whole ? &uv[i] : &noUv, sizeof(v.uv));
    const Vector3 linear = FrameBuilder::Linear(whole ? c[i] : white);
    v.color[0] = ToShort(linear.r);
    v.color[1] = ToShort(linear.g);
    v.color[2] = ToShort(linear.b);
    v.color[3] = ToShort(whole ? c[i].a : 1.0f);
    std::memcpy(v.outline, &o[i], sizeof(v.outline));
  }
  const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), usage);
  // The upload holds them now; a mesh that changes every frame keeps them for the next one.
  if (!dynamic) mesh.ReleaseOutlineNormals();
  if (mesh.IsSkinned()) {
    // Bones and weights in a buffer of their own: only skinned programs read attributes 5 and 6.
    if (!mesh.gpu.skinVbo) {
      glGenBuffers(1, &mesh.gpu.skinVbo);
      glBindBuffer(GL_ARRAY_BUFFER, mesh.gpu.skinVbo);
      glEnableVertexAttribArray(5);
      glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(SkinVertex),
                            reinterpret_cast<void*>(offsetof(SkinVertex, joints)));
      glEnableVertexAttribArray(6);
      glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(SkinVertex),
                            reinterpret_cast<void*>(offsetof(SkinVertex, weights)));
    }
    glBindBuffer(GL_ARRAY_BUFFER, mesh.gpu.skinVbo);
    const auto& bw = mesh.BoneWeights();
    std::vector<SkinVertex> skin(bw.size());
    for (size_t i = 0; i < bw.size(); ++i) {
      for (int k = 0; k < 4; ++k) {
        skin[i].joints[k] = static_cast<float>(bw[i].index[k]);
        skin[i].weights[k] = bw[i].weight[k];
      }
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(SkinVertex)), skin.data(), usage);
  }
  const auto& t = mesh.Triangles();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(t.size() * sizeof(uint32_t)), t.data(),
               usage);
  mesh.gpu.version = mesh.Version();
  // The upload is all a mesh that neither changes nor is posed or morphed on the CPU needs of these.
  if (Mesh::ReleaseSurfaceAfterUpload() && !dynamic && !mesh.IsSkinned() && mesh.BlendShapeCount() == 0)
    mesh.ReleaseSurfaceData();
}

uint32_t GlRenderer::EnsureTexture(Texture* texture) {
  if (!texture) texture = white_.get();
  const uint32_t context = GpuResources::CurrentContext();
  if (texture->gpuContext != context) {
    texture->gpuHandle = 0;
    texture->gpuVersion = 0;
  }
  const bool fresh = texture->gpuHandle == 0;
  if (fresh) {
    glGenTextures(1, &texture->gpuHandle);
    texture->gpuContext = context;
  }
  glBindTexture(GL_TEXTURE_2D, texture->gpuHandle);
  if (fresh || texture->gpuVersion != texture->version) {
    const GLint filter = texture->filterLinear ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = texture->clampEdges ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    // Mip levels at the high quality level only: a software rasteriser pays more for picking the
    // level of every pixel quad than for the whole rest of a detail texture's lookup, and the detail
    // textures are faint enough that their shimmer in the distance hardly shows.
    const bool mips = texture->mipmaps && !texture->gpuRendered && CurrentRenderQuality() == RenderQuality::High;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mips ? (texture->filterLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const int w = std::max(1, texture->Width()), h = std::max(1, texture->Height());
    const bool mask = texture->Channels() == 1;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * (mask ? 1 : 4);
    const bool hasPixels = texture->Pixels().size() >= bytes;
    bool opaque = true;
    if (hasPixels) {
      const auto& px = texture->Pixels();
      for (size_t i = mask ? 0 : 3; i < bytes && opaque; i += mask ? 1 : 4) opaque = px[i] == 255;
    }
    // A camera's picture is opaque (cleared with alpha 1, blended keeping it); uploaded pixels say for
    // themselves.
    texture->gpuOpaque = opaque;
    if (mask) {
      // One byte a texel, read by the shaders as white at that alpha.
      const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE,
                   hasPixels ? texture->Pixels().data() : nullptr);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    } else {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   hasPixels ? texture->Pixels().data() : nullptr);
    }
    if (mips && hasPixels) glGenerateMipmap(GL_TEXTURE_2D);
    texture->gpuVersion = texture->version;
  }
  return texture->gpuHandle;
}

bool GlRenderer::EnsureRenderTarget(RenderTexture& target) {
  const uint32_t context = GpuResources::CurrentContext();
  if (target.gpuContext != context) {
    target.gpuFramebuffer = 0;
    target.gpuDepth = 0;
  }
  if (target.gpuFramebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.gpuFramebuffer);
    return true;
  }
  const GLuint color = EnsureTexture(target.ColorTexture().get());
  glGenRenderbuffers(1, &target.gpuDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, target.gpuDepth);
  // Depth alone, as for the screen's smaller picture: nothing uses stencil.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, target.Width(), target.Height());
  glGenFramebuffers(1, &target.gpuFramebuffer);
  target.gpuContext = context;
  glBindFramebuffer(GL_FRAMEBUFFER, target.gpuFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.gpuDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("renderer: render texture " + target.Name() + " is not a complete framebuffer");
    return false;
  }
  return true;
}


}  // namespace engine::gl
