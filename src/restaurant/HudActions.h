// Offering an action on one of the HUD's context buttons: show the button, drop every listener
// added at run time and add exactly one that runs the action. Offers are renewed every frame while
// the aim rests on an object, so a button never collects more than one handler. The action holds a
// handle to its object: a press after the object died does nothing.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace hud {

inline void Show(const engine::Ref<engine::Button>& button, bool on) {
  if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(on);
}
inline void Hide(const engine::Ref<engine::Button>& button) { Show(button, false); }
inline bool Shown(const engine::Ref<engine::Button>& button) {
  engine::Button* b = button.Get();
  return b && b->GetGameObject().ActiveSelf();
}
inline void Show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* g = object.Get()) g->SetActive(on);
}

// Offers `op` of `self` on `button`.
template <class T>
void Offer(const engine::Ref<engine::Button>& button, T* self, void (T::*op)()) {
  engine::Button* b = button.Get();
  if (!b) return;
  b->GetGameObject().SetActive(true);
  b->onClick.RemoveAllListeners();
  engine::Ref<T> handle(self);
  b->onClick.AddListener([handle, op] {
    if (T* t = handle.Get()) (t->*op)();
  });
}

// Removes the run-time listeners (the button stays as it is).
inline void ClearListeners(const engine::Ref<engine::Button>& button) {
  if (engine::Button* b = button.Get()) b->onClick.RemoveAllListeners();
}

}  // namespace hud
