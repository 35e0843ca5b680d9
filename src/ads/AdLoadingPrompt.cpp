// AdLoadingPrompt: one per run; a second one removes its object.
#include "ads/AdLoadingPrompt.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"

using namespace engine;

AdLoadingPrompt* AdLoadingPrompt::Instance() { return instance_.Get(); }

// The first prompt to wake keeps the slot; a later one destroys its whole game object, children
// included.
void AdLoadingPrompt::Awake() {
  if (instance_ && instance_.Get() != this) {
    World::Current().Destroy(&GetGameObject());
    return;
  }
  instance_ = Ref<AdLoadingPrompt>(this);
}

// Only the registered prompt clears the slot, so a duplicate's removal leaves the first one
// reachable. Without the check, `Instance()` would turn null.
void AdLoadingPrompt::OnDestroy() {
  if (instance_.Get() == this) instance_ = {};
}

void AdLoadingPrompt::ShowPanel(bool status) {
  if (Panel) Panel->SetActive(status);
}

void AdLoadingPrompt::Reflect(TypeBuilder<AdLoadingPrompt>& t) {
  t.Field("Panel", &AdLoadingPrompt::Panel).Operation("ShowPanel", &AdLoadingPrompt::ShowPanel);
}

BC_REGISTER(AdLoadingPrompt)
