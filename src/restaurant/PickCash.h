// The cash a served customer leaves on the counter. Picking it up is the payment: the customer is
// counted, "Cash" grows by 100, the customer walks out, the next one is called and the day rule
// is applied. The cash pays once.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/render/Outline.h"
#include "restaurant/CategoryDefiner.h"
#include "restaurant/InterfaceHandler.h"

class UIManager;
class GameManager;
class GamePlayManager;

class PickCash : public engine::Behaviour, public InterfaceHandler::PickUp {
  ENGINE_TYPE(PickCash, engine::Behaviour)

 public:
  engine::Ref<CategoryDefiner> Definer;
  engine::Ref<UIManager> UI;
  engine::Ref<engine::Outline> Outline;
  engine::Ref<engine::GameObject> Hud;
  engine::Ref<GameManager> Manager_G;

  void OnEnable() override;
  void Pick(bool status) override;
  void DestroyCash();
  engine::Routine BringNextorder(GamePlayManager* g_PlayManager);

  static void Reflect(engine::TypeBuilder<PickCash>& t);

 private:
  bool paid_ = false;
};
