// A dispenser: the patty stack, the cheese slices, the spinach. While an order is queued the top
// piece can be taken: a copy goes into the hand (a patty copy starts its frying story) and the
// piece on the stack hides until the copy is used or sent back.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"
#include "restaurant/CategoryDefiner.h"
#include "restaurant/InterfaceHandler.h"

class UIManager;
class GameManager;
class CookManager;
class OrderSystem;

class CutletPick : public engine::Behaviour, public InterfaceHandler::CutletPick {
  ENGINE_TYPE(CutletPick, engine::Behaviour)

 public:
  engine::Ref<engine::Rigidbody> Rb;
  engine::Ref<CategoryDefiner> Definer;
  // The pieces on the stack; the last one is the top.
  std::vector<engine::Ref<engine::GameObject>> Cutlets;
  // Template of the piece in the hand.
  engine::Ref<engine::GameObject> NewCutletInHand;
  engine::Ref<engine::GameObject> SpawnObjectInHand;
  engine::Ref<UIManager> UI;
  engine::Ref<GameManager> ManagerGame;
  engine::Ref<CookManager> cookManager;
  engine::Ref<OrderSystem> orderSystem;

  void OnEnable() override;

  // Asked by the aim ray every frame while it rests on the dispenser.
  void Pick(bool status) override;
  // Takes the top piece into the hand.
  void PickThisObject();
  // The piece came back: the top piece shows again and the hand copy goes.
  void ReturnBack();
  // The top piece was used: it goes for good, and the dispenser with its last piece.
  void NowDestroy();

  static void Reflect(engine::TypeBuilder<CutletPick>& t);

 private:
  bool OrderQueued() const;
};
