// One draggable ingredient of the pizza task: what the player drags, the zone that accepts it and,
// for toppings, what appears on the pizza once it has been dropped.
#pragma once

#include "pizza/DragObject.h"
#include "pizza/Dropper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

class DragAndDropData {
  ENGINE_RECORD(DragAndDropData)

 public:
  engine::Ref<DragObject> dragObject;
  engine::Ref<Tov::Dropper> Dropping;
  engine::Ref<engine::GameObject> Placedobjects;

  static void Reflect(engine::TypeBuilder<DragAndDropData>& t) {
    t.Field("dragObject", &DragAndDropData::dragObject)
        .Field("Dropping", &DragAndDropData::Dropping)
        .Field("Placedobjects", &DragAndDropData::Placedobjects);
  }
};
