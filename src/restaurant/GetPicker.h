// A food box: a crate of items of one kind, lying about until the player picks it up, carried at
// the carry point, thrown, or unpacked item by item onto the shelf of its kind (Dropper) and then
// thrown into the bin (BinInteractor).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/render/Outline.h"
#include "restaurant/CategoryDefiner.h"
#include "restaurant/InterfaceHandler.h"

#include <vector>

class UIManager;
class GameManager;

class GetPicker : public engine::Behaviour, public InterfaceHandler::IRayCastHiting {
  ENGINE_TYPE(GetPicker, engine::Behaviour)

 public:
  // True while the box is carried.
  bool CheckForNow = false;
  engine::Ref<engine::Outline> Outliner;
  // The kind of the items inside.
  engine::Ref<CategoryDefiner> DefineCategory;
  // The marker over the box.
  engine::Ref<engine::GameObject> Hud;
  float ForceModePower = 5;
  // Seconds after a throw until the box is interactable again.
  float Delay = 1.5f;
  // The items still inside, placed first to last.
  std::vector<engine::Ref<engine::GameObject>> ObjectsToPlace;
  // Put on the default layer by a throw (out of play until DoMeBack).
  std::vector<engine::Ref<engine::GameObject>> ObjectsForChangingLayers;
  engine::Ref<UIManager> UI;
  engine::Ref<GameManager> ManagerGame;
  engine::Ref<engine::Transform> parent;
  // The box's no-throw probe; switched off once the box is empty.
  engine::Ref<engine::GameObject> Trigger;

  void OnEnable() override;

  void RayHit(bool status, engine::Transform* Parent) override;
  // Picks the box up (offered on the action button).
  void MakeMechild();
  void DroperButton();
  // Throws the carried box forward from the carry point (offered on the throw button).
  void Throw();
  engine::Routine DoMeBack();
  void ChangeLayerToDefault();
  // Every shelved item becomes interactable (the bin calls it for an emptied box).
  void ChangeAllObjectsLayers();
  // Shows or hides the marker of every box the coordinator spawned.
  void DisableEnable(bool status);

  static void Reflect(engine::TypeBuilder<GetPicker>& t);

 private:
  engine::Routine LookUpLater();
};
