// The delivery counter: the burger box is set down here; the waiting customer's countdown stops and
// the customer leaves cash.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "restaurant/InterfaceHandler.h"

class UIManager;
class GameManager;

class GiveOrder : public engine::Behaviour, public InterfaceHandler::IDropper {
  ENGINE_TYPE(GiveOrder, engine::Behaviour)

 public:
  engine::Ref<UIManager> UI;
  engine::Ref<::GameManager> GameManager;
  engine::Ref<engine::Transform> BurgerPlace;
  engine::Ref<engine::GameObject> particles;

  void OnEnable() override;
  void PlaceObject() override;
  // Sets the held box down; refused while nobody is waiting for it.
  void PlaceBurger();

  static void Reflect(engine::TypeBuilder<GiveOrder>& t);
};
