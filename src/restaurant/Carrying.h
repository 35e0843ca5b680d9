// Whatever the player carries rides on the carry point inside the reach of the player's own body;
// its solid colliders are switched off while it is in the hand so it never shoves the player (a
// kinematic box pushed into the capsule by looking down would throw the player across the room).
// Trigger colliders stay on: the no-throw probes and zones still see a carried box.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace carrying {

// Switches the solid (non-trigger) colliders of `object` and its children on or off.
inline void SetSolid(engine::GameObject& object, bool solid) {
  for (engine::Collider* c : object.GetComponentsInChildren<engine::Collider>(true)) {
    if (!c->IsTrigger()) c->SetEnabled(solid);
  }
}

}  // namespace carrying
