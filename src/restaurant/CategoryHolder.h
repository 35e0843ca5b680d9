// One shelf category: the slots a box of that kind is unpacked into, the preview shown while such a
// box is carried, and the item template a filled slot shows. Slot i is entry i of
// PositionToHoldThem, Renders and Colliders alike. Listed in ObjectPlacer::HoldingTheCategories.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "restaurant/EnumHolder.h"

#include <vector>

class CategoryHolder {
  ENGINE_RECORD(CategoryHolder)

 public:
  bool HasAllItems = false;
  engine::Ref<engine::GameObject> Skins_Renderers;
  Category_Of_Object ObjectCategory = Category_Of_Object::UnDefined;
  engine::Ref<engine::GameObject> Objects_To_Instantiate;
  int TotalCanStore = 0;
  int LeftinTotalPlace = 0;
  std::vector<engine::Ref<engine::Transform>> PositionToHoldThem;
  std::vector<engine::Ref<engine::MeshRenderer>> Renders;
  std::vector<engine::Ref<engine::Collider>> Colliders;

  static void Reflect(engine::TypeBuilder<CategoryHolder>& t);
};
