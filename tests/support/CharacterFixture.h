// A walking character for tests: ground, and characters with a rigid body, capsule, grounder,
// Kel_CharacterController and an animated body child whose controller has the walkers' parameters
// and the states "Idle", "Jump", "Land" and "RunLand".
#pragma once

#include <memory>

#include "core/Kel_CharacterController.h"
#include "platform/anim/AnimatorController.h"
#include "platform/model/ModelAsset.h"
#include "support/WorldFixture.h"

namespace bctest {

// Feeds its character one move per physics step, as the drivers do.
class MoveDriver : public engine::Behaviour {
  ENGINE_TYPE(MoveDriver, engine::Behaviour)
 public:
  engine::Vector3 move{0};
  bool jump = false;
  void FixedUpdate() override;
  static void Reflect(engine::TypeBuilder<MoveDriver>&) {}
};

class CharacterFixture : public WorldFixture {
 protected:
  CharacterFixture();
  // A character standing at `at`, facing +z, with a MoveDriver unless `driven` is false.
  Kel_CharacterController* Character(const engine::Vector3& at, bool withGrounder = true, bool driven = true);
  static MoveDriver& Driver(Kel_CharacterController* k) { return *k->GetComponent<MoveDriver>(); }
  static engine::Animator& Anim(Kel_CharacterController* k) { return *k->m_Animator.Get(); }

  std::shared_ptr<engine::ModelAsset> model_;
  std::shared_ptr<engine::AnimatorController> controller_;
};

}  // namespace bctest
