// Every UI behaviour brings its rect transform along.
#include "platform/ui/UiBehaviour.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void UiBehaviour::Awake() {
  if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

RectTransform* UiBehaviour::GetRectTransform() const { return GetGameObject().GetComponent<RectTransform>(); }

}  // namespace engine
