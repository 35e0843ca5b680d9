// A small item taken by hand and sent home again: the items the shelves hold (sauce bottles, buns,
// cheese, spinach) and a dispenser's hand copy. A counted item is used up after TotalUsage uses.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "restaurant/CategoryDefiner.h"
#include "restaurant/InterfaceHandler.h"

class UIManager;
class GameManager;
class CookManager;
class CutletPick;

class PickMe : public engine::Behaviour, public InterfaceHandler::PickUp {
  ENGINE_TYPE(PickMe, engine::Behaviour)

 public:
  // Whether uses are counted.
  bool makeIncreaser = false;
  engine::Ref<CategoryDefiner> Definer;
  engine::Ref<UIManager> UI;
  engine::Ref<GameManager> ManagerGame;
  // The home spot (set by the shelf slot that placed the item).
  engine::Ref<engine::Transform> DefaultPosition;
  float usage = 0;
  float TotalUsage = 4;
  engine::Ref<engine::Rigidbody> Rb;
  engine::Ref<CookManager> ManagerCooking;
  // The dispenser the item was taken from, or empty.
  engine::Ref<CutletPick> GotPick;

  void OnEnable() override;

  void Pick(bool status) override;
  // Takes the item into the hand (offered on the action button).
  void PickThisObject();
  // Back to its home spot; a dispenser's copy also tells its dispenser.
  void ReturnBack();
  // One use at the burger station: counted items go home or are used up.
  void DontneedAnymore();

  static void Reflect(engine::TypeBuilder<PickMe>& t);
};
