// The kind of an interactive item. Every item the player can hold carries one; the hand refers to
// what it holds through this component (PhysicsInteractor::GetCurrentDataType).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "restaurant/EnumHolder.h"

class CategoryDefiner : public engine::Behaviour {
  ENGINE_TYPE(CategoryDefiner, engine::Behaviour)

 public:
  Category_Of_Object ObjectCategory = Category_Of_Object::UnDefined;

  static void Reflect(engine::TypeBuilder<CategoryDefiner>& t);
};
