// ObjectPlacer: shelf previews.
#include "restaurant/ObjectPlacer.h"

#include "platform/core/Registrar.h"
#include "restaurant/BinInteractor.h"
#include "restaurant/CategoryDefiner.h"

using namespace engine;

// Marks the shelf that fits the carried box by switching preview objects on and off. Start hides
// them all, picking up a filled box calls HandleSitting with its kind, and a throw calls
// DisableAllRenders. Callers reach the placer through the shared instance set in Awake.
ObjectPlacer* ObjectPlacer::Instance() { return instance_.Get(); }

void ObjectPlacer::Awake() {
  if (!instance_) instance_ = Ref<ObjectPlacer>(this);
}

void ObjectPlacer::Start() { DisableAllRenders(); }

void ObjectPlacer::DisableAllRenders() {
  for (const CategoryHolder& h : HoldingTheCategories) {
    if (GameObject* g = h.Skins_Renderers.Get()) g->SetActive(false);
  }
}

void ObjectPlacer::HandleSitting(CategoryDefiner* Definer) {
  DisableAllRenders();
  // As the previews are already hidden here, a null definer simply clears them.
  if (!Definer) return;
  for (const CategoryHolder& h : HoldingTheCategories) {
    if (h.ObjectCategory != Definer->ObjectCategory) continue;
    if (GameObject* g = h.Skins_Renderers.Get()) g->SetActive(true);
    return;
  }
}

void ObjectPlacer::Reflect(TypeBuilder<ObjectPlacer>& t) {
  t.Field("HoldingTheCategories", &ObjectPlacer::HoldingTheCategories)
      .Field("Interactorbin", &ObjectPlacer::Interactorbin)
      .Operation("DisableAllRenders", &ObjectPlacer::DisableAllRenders);
}

BC_REGISTER(ObjectPlacer)
