// The shelf registry: one CategoryHolder per shelf kind, the previews that mark a shelf while a box
// of its kind is carried, and the scene's bin.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "restaurant/CategoryHolder.h"

#include <vector>

class BinInteractor;
class CategoryDefiner;

class ObjectPlacer : public engine::Behaviour {
  ENGINE_TYPE(ObjectPlacer, engine::Behaviour)

 public:
  // The first placer created.
  static ObjectPlacer* Instance();

  std::vector<CategoryHolder> HoldingTheCategories;
  engine::Ref<BinInteractor> Interactorbin;

  void Awake() override;
  void Start() override;

  // Hides every shelf preview.
  void DisableAllRenders();
  // Hides every preview, then shows the first holder's of the definer's kind (none when no holder
  // has it).
  void HandleSitting(CategoryDefiner* Definer);

  static void Reflect(engine::TypeBuilder<ObjectPlacer>& t);

 private:
  static inline engine::Ref<ObjectPlacer> instance_;
};
