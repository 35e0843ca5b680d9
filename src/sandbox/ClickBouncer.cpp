// The pointer demo's jump and colour change.
#include "sandbox/ClickBouncer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

using namespace engine;

namespace sandbox {

// Counts each press, then kicks the rigidbody and recolours the renderer, skipping whichever is
// absent.
void ClickBouncer::OnPointerPressed() {
  ++presses_;
  // A velocity change ignores mass, so heavy and light objects jump alike.
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->AddForce(jump, ForceMode::VelocityChange);
  if (Renderer* r = GetComponent<Renderer>()) {
    static const Color palette[] = {{1.0f, 0.55f, 0.17f, 1}, {0.17f, 0.71f, 0.65f, 1}, {0.88f, 0.33f, 0.23f, 1}, {1.0f, 0.82f, 0.25f, 1}};
    // The first press picks entry 1; the fourth wraps round to entry 0.
    r->GetMaterial().SetColor(palette[presses_ % 4]);
  }
}

}  // namespace sandbox

BC_REGISTER(sandbox::ClickBouncer)
