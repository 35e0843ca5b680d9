// The frame's UI draw lists, one queue per world: the lists a UI fills die with its world.
#include "platform/render/UiDrawList.h"

#include "platform/core/Services.h"

namespace engine {
namespace {
struct QueuedLists {
  std::vector<const UiDrawList*> lists;
};
}  // namespace

std::vector<const UiDrawList*>& UiRenderQueue::Lists() { return Services::Current().Get<QueuedLists>().lists; }
}  // namespace engine
