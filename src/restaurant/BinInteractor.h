// The bin: an emptied food box (or any item that cannot go home) is thrown into it from the hand.
// The bin is a target (interactable, highlighted) only while an empty box waits for it; whatever
// was thrown at it is destroyed when it touches it, and the bin goes idle again.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "restaurant/InterfaceHandler.h"

class GetPicker;
class PhysicsInteractor;
class UIManager;

class BinInteractor : public engine::Behaviour, public InterfaceHandler::Destroyer {
  ENGINE_TYPE(BinInteractor, engine::Behaviour)

 public:
  engine::Ref<PhysicsInteractor> InteractingOfPhysics;
  engine::Ref<UIManager> UI;
  // Something was thrown at the bin and has not arrived yet.
  bool HandleIt = false;
  // The highlight shown while the bin is a target.
  engine::Ref<engine::GameObject> Renderers;

  void OnEnable() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  // Offers to take the held item (the aim ray calls it while aimed at the bin with something held).
  void DestroyIt(engine::GameObject* item) override;
  // Throws the held item into the bin, or refuses it with a hint and sends it home.
  void HelpDestroyTheObjects(engine::GameObject* Obj);
  engine::Routine FinishIt();
  // Forgets a binned box and shows the markers of the boxes still about.
  void DisbleAll(GetPicker* definer);
  // Interactable and highlighted: an empty box is waiting for the bin.
  void MakeTarget();

  static void Reflect(engine::TypeBuilder<BinInteractor>& t);

 private:
  engine::Routine LookUpLater();
};
