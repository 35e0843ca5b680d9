// Showing the turn-sideways notice in portrait.
#include "platform/ui/PortraitNotice.h"

#include "platform/core/Registrar.h"
#include "platform/device/Screen.h"

namespace engine {

// Switches the notice object on while the screen is taller than wide, comparing the two sizes on
// each update; a square screen counts as landscape.
void PortraitNotice::Reflect(TypeBuilder<PortraitNotice>& t) { t.Field("notice", &PortraitNotice::notice); }

bool PortraitNotice::IsPortrait() { return Screen::Height() > Screen::Width(); }

void PortraitNotice::Start() { Update(); }

void PortraitNotice::Update() {
  GameObject* n = notice.Get();
  // SetActive runs only when the state differs.
  if (n && n->ActiveSelf() != IsPortrait()) n->SetActive(IsPortrait());
}

}  // namespace engine

BC_REGISTER(engine::PortraitNotice)
