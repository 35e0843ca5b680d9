// The frame's UI draw lists.
#include "platform/render/UiDrawList.h"

namespace engine {
std::vector<const UiDrawList*>& UiRenderQueue::Lists() {
  static std::vector<const UiDrawList*> lists;
  return lists;
}
}  // namespace engine
