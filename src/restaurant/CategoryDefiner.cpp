// CategoryDefiner: one field, for scene data.
#include "restaurant/CategoryDefiner.h"

#include "platform/core/Registrar.h"

void CategoryDefiner::Reflect(engine::TypeBuilder<CategoryDefiner>& t) {
  t.Field("ObjectCategory", &CategoryDefiner::ObjectCategory);
}

BC_REGISTER(CategoryDefiner)
