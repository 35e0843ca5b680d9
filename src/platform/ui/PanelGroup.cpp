// Panel group fields and the combined effect of nested groups.
#include "platform/ui/PanelGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"

#include <algorithm>

namespace engine {

// Computes how panel groups dim and gate the UI below them. EffectOn reads the groups' fields
// afresh on each call by walking from an object up its parents, so nothing is cached and a changed
// field counts at the next call.
void PanelGroup::Reflect(TypeBuilder<PanelGroup>& t) {
  t.Field("alpha", &PanelGroup::alpha)
      .Field("interactable", &PanelGroup::interactable)
      .Field("blocksRaycasts", &PanelGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &PanelGroup::ignoreParentGroups)
      .Operation("SetAlpha", &PanelGroup::SetAlpha)
      .Operation("SetInteractable", &PanelGroup::SetInteractable)
      .Operation("SetBlocksRaycasts", &PanelGroup::SetBlocksRaycasts);
}

PanelGroup::Effect PanelGroup::EffectOn(const GameObject& object) {
  Effect e;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    bool stop = false;
    for (PanelGroup* g : t->GetGameObject().GetComponents<PanelGroup>()) {
      // A disabled group neither contributes nor stops the walk.
      if (!g->Enabled()) continue;
      // Clamped only here, the field keeps its raw value; nested alphas of 0.5 and 0.5 give 0.25.
      e.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
      e.interactable = e.interactable && g->interactable;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    // Checked after the inner loop, so sibling groups on this object still count.
    if (stop) break;
  }
  return e;
}

}  // namespace engine

BC_REGISTER(engine::PanelGroup)
