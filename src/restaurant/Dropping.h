// What a shelf slot accepts: one item kind.
#pragma once

#include "platform/core/Reflection.h"
#include "restaurant/EnumHolder.h"

class Dropping {
  ENGINE_RECORD(Dropping)

 public:
  Category_Of_Object DroperCategory = Category_Of_Object::UnDefined;

  static void Reflect(engine::TypeBuilder<Dropping>& t) {
    t.Field("DroperCategory", &Dropping::DroperCategory);
  }
};
