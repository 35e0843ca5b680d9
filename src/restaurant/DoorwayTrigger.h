// A door's trigger volume that keeps count of who is inside: its enter events fire when the first
// tagged collider comes in, its exit events only when the last one has gone, so the doors never
// close on someone still in the doorway. A collider destroyed or switched off inside counts as gone.
#pragma once

#include <vector>

#include "core/TriggerEvents.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"

class DoorwayTrigger : public TriggerEvents {
  ENGINE_TYPE(DoorwayTrigger, TriggerEvents)

 public:
  void OnEnter(engine::Collider& other) override;
  void OnExit(engine::Collider& other) override;
  // Someone who vanished without an exit (destroyed, switched off) is dropped here.
  void Update() override;
  // A volume switched off hears no exits: it starts empty when it comes back.
  void OnDisable() override { inside_.clear(); }

  int Inside() const { return static_cast<int>(inside_.size()); }

  static void Reflect(engine::TypeBuilder<DoorwayTrigger>& t);

 private:
  bool Tagged(engine::Collider& other);
  // Drops whoever is no longer there; true when that emptied the volume.
  bool DropGone();
  void Emptied();

  std::vector<engine::Ref<engine::Collider>> inside_;
};
