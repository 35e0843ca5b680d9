// The context serial and the deferred deletion queue for GL names.
#include "platform/render/GpuResources.h"

#include <epoxy/gl.h>

#include <mutex>
#include <vector>

namespace engine {
namespace {
// Owners hand over a GL name with the serial it was made under, and it waits in one mutex-guarded
// queue until FlushReleases deletes it. Starting or ending a context empties that queue, so what
// is queued belongs to the current serial. FlushReleases makes GL calls, so it must run where that
// context is current.
struct Pending {
  GpuObjectKind kind;
  uint32_t name;
};
struct State {
  std::mutex mutex;
  uint32_t current = 0;
  uint32_t next = 1;
  std::vector<Pending> pending;
};
// Never destroyed: cached assets release their uploads during static destruction.
State& S() {
  static State* s = new State();
  return *s;
}
}  // namespace

uint32_t GpuResources::CurrentContext() { return S().current; }

uint32_t GpuResources::BeginContext() {
  std::lock_guard lock(S().mutex);
  S().pending.clear();
  // Counting starts at 1, leaving 0 to mean no context: the first context gets 1, the next 2, even
  // with EndContext between them.
  S().current = S().next++;
  return S().current;
}

void GpuResources::EndContext() {
  std::lock_guard lock(S().mutex);
  S().pending.clear();
  S().current = 0;
}

void GpuResources::Release(GpuObjectKind kind, uint32_t name, uint32_t context) {
  if (name == 0) return;
  std::lock_guard lock(S().mutex);
  if (context == 0 || context != S().current) return;
  S().pending.push_back({kind, name});
}

void GpuResources::FlushReleases() {
  std::vector<Pending> pending;
  {
    std::lock_guard lock(S().mutex);
    if (S().current == 0) return;
    // Swapping empties the shared queue under the lock, so the GL calls run without it and a
    // Release made meanwhile waits for the next flush.
    pending.swap(S().pending);
  }
  for (const Pending& p : pending) {
    switch (p.kind) {
      case GpuObjectKind::Buffer:
        glDeleteBuffers(1, &p.name);
        break;
      case GpuObjectKind::VertexArray:
        glDeleteVertexArrays(1, &p.name);
        break;
      case GpuObjectKind::Texture:
        glDeleteTextures(1, &p.name);
        break;
      case GpuObjectKind::Framebuffer:
        glDeleteFramebuffers(1, &p.name);
        break;
      case GpuObjectKind::Renderbuffer:
        glDeleteRenderbuffers(1, &p.name);
        break;
    }
  }
}

}  // namespace engine
