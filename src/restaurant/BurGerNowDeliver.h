// The finished burger box: picked up at the burger station and carried to the delivery counter.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "restaurant/CategoryDefiner.h"
#include "restaurant/InterfaceHandler.h"

class UIManager;
class GameManager;

class BurGerNowDeliver : public engine::Behaviour, public InterfaceHandler::PickUp {
  ENGINE_TYPE(BurGerNowDeliver, engine::Behaviour)

 public:
  engine::Ref<CategoryDefiner> Category;
  engine::Ref<UIManager> UI;
  engine::Ref<GameManager> ManagerG;

  void OnEnable() override;
  void Pick(bool status) override;
  // Into the hand; the station closes and the delivery counter opens.
  void DeliverTheOrder();

  static void Reflect(engine::TypeBuilder<BurGerNowDeliver>& t);

 private:
  engine::Routine HideHintAfter(float seconds);
};
