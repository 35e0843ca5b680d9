// The trigger demo's colours.
#include "sandbox/TriggerColorZone.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

using namespace engine;

namespace sandbox {

// Colours the zone by the inside_ count, so when one of two objects leaves, the occupied colour
// stays; without a renderer nothing changes.
void TriggerColorZone::Apply() {
  if (Renderer* r = GetGameObject().GetComponentInChildren<Renderer>()) {
    r->GetMaterial().SetColor(inside_ > 0 ? occupiedColor : emptyColor);
  }
}

}  // namespace sandbox

BC_REGISTER(sandbox::TriggerColorZone)
