// The frying station: takes a raw patty held in the hand and lays it in the pan. Busy (out of the
// aim ray's reach) until the next patty is taken from the stack.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "restaurant/InterfaceHandler.h"

class UIManager;
class GameManager;

class FryingMaker : public engine::Behaviour, public InterfaceHandler::Fryer {
  ENGINE_TYPE(FryingMaker, engine::Behaviour)

 public:
  engine::Ref<UIManager> UI;
  engine::Ref<GameManager> ManagerGame;
  // Where the patty lies in the pan.
  engine::Ref<engine::Transform> Positions;
  // The station's highlight.
  engine::Ref<engine::GameObject> Particles;

  void OnEnable() override;
  void StartFrying(bool status) override;
  void StartCooking();

  static void Reflect(engine::TypeBuilder<FryingMaker>& t);
};
