// CategoryHolder: fields for scene data.
#include "restaurant/CategoryHolder.h"

// Ties each stored name to the member it fills, so scene data can supply a whole shelf category;
// the strings are lookup keys, and renaming one here alone would leave existing data without its
// match.
void CategoryHolder::Reflect(engine::TypeBuilder<CategoryHolder>& t) {
  t.Field("HasAllItems", &CategoryHolder::HasAllItems)
      .Field("Skins_Renderers", &CategoryHolder::Skins_Renderers)
      .Field("ObjectCategory", &CategoryHolder::ObjectCategory)
      .Field("Objects_To_Instantiate", &CategoryHolder::Objects_To_Instantiate)
      .Field("TotalCanStore", &CategoryHolder::TotalCanStore)
      .Field("LeftinTotalPlace", &CategoryHolder::LeftinTotalPlace)
      .Field("PositionToHoldThem", &CategoryHolder::PositionToHoldThem)
      .Field("Renders", &CategoryHolder::Renders)
      .Field("Colliders", &CategoryHolder::Colliders);
}
