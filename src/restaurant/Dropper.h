// One shelf slot. Aimed at with a box of its kind in hand it offers the place button; each press
// moves the box's next item onto the shelf (the slot Index of the first usable holder of its kind).
// The box that gives its last item marks its shelf full, and when every shelf is full the day's
// service starts: the customers panel shows and the first customer is called.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "restaurant/Dropping.h"
#include "restaurant/InterfaceHandler.h"

class ObjectPlacer;
class PhysicsInteractor;
class UIManager;

class Dropper : public engine::Behaviour, public InterfaceHandler::IDropper {
  ENGINE_TYPE(Dropper, engine::Behaviour)

 public:
  // The slot's entry in its holder's PositionToHoldThem, Renders and Colliders.
  int Index = 0;
  engine::Ref<PhysicsInteractor> InteractorPhyscis;
  Dropping DropObject;
  engine::Ref<UIManager> UI;
  // A holder is used only when it has more slots than this.
  int Placing_Increaser = 0;
  // Given to a placed item as its home spot.
  engine::Ref<engine::Transform> SpawnPos;
  // The slot's own aim target.
  engine::Ref<engine::Collider> Colliders;

  void Start() override;

  void PlaceObject() override;
  // Places the held box's next item (offered on the place button).
  void GetFromTheChilds();
  // Starts the service once every holder is full.
  void CheckIfAllGotPlaced(ObjectPlacer* ObjectPlacing);

  static void Reflect(engine::TypeBuilder<Dropper>& t);

 private:
  engine::Routine LookUpLater();
};
