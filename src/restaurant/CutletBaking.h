// The patty: raw in the hand, fried on the first side for 3 s, flipped when the game says it is
// half done, fried 4 s more, then picked up for the burger. Its colour follows: raw, half, done.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "restaurant/CategoryDefiner.h"
#include "restaurant/InterfaceHandler.h"

class CookManager;
class UIManager;
class GameManager;
class OrderSystem;
class CutletPick;

class CutletBaking : public engine::Behaviour, public InterfaceHandler::PickUp {
  ENGINE_TYPE(CutletBaking, engine::Behaviour)

 public:
  engine::Ref<CategoryDefiner> Definer;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<CookManager> Cooking_Taker;
  engine::Ref<UIManager> Ui;
  engine::Ref<GameManager> gameManager;
  engine::Ref<OrderSystem> Ordering;
  engine::Color colorBeforeBaking{0.85f, 0.45f, 0.45f, 1};
  engine::Color MildBake{0.7f, 0.4f, 0.25f, 1};
  engine::Color colorAfterBaking{0.42f, 0.24f, 0.12f, 1};
  // This patty's own copy of its first mesh material.
  std::shared_ptr<engine::Material> PattyMat;
  bool HasBaked = false;
  engine::Ref<CutletPick> PickerCutletOnly;

  // Taken from the stack: raw colour, and the frying station comes into play.
  void CutletNeedsbaking();
  void EnableCooking_ForThis();
  // The first side is done: the flip prompt shows.
  void AlertToFlipPatty();
  // The flip: half-done colour, a turn and a lift, then it falls back to fry the second side.
  void NeedRotation();
  engine::Routine CallForBaked();
  void HasBecomebaked();
  void Pick(bool status) override;
  void PickThePattyUp();
  void ReturnMeBack();
  engine::Routine DisableHint();

  // The colour the patty shows now.
  engine::Color CurrentColor() const;

  static void Reflect(engine::TypeBuilder<CutletBaking>& t);

 private:
  void SetColor(const engine::Color& c);
  void Hint(const std::string& text);
};
