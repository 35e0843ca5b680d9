// Bookkeeping shared by CPU-side resources (meshes, textures, render textures) and the GL backend:
// which GL context their uploads belong to, and a queue of GL names to free once a context is
// current. Resources die on any thread of the game loop and often after the context is gone, so
// they never call GL themselves.
#pragma once

#include <cstdint>

namespace engine {

enum class GpuObjectKind : uint8_t { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer };

class GpuResources {
 public:
  // The live context's serial; 0 while there is none (headless). A resource whose recorded serial
  // differs from this has no valid upload and must be uploaded again.
  static uint32_t CurrentContext();
  // Called by the backend when it makes a context (returns its serial) and when it destroys it.
  static uint32_t BeginContext();
  static void EndContext();
  // Queues a GL name for deletion; names of another (dead) context are dropped.
  static void Release(GpuObjectKind kind, uint32_t name, uint32_t context);
  // Deletes everything queued for the current context. The backend calls it once a frame.
  static void FlushReleases();
};

}  // namespace engine
