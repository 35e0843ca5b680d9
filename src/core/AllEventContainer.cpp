// AllEventContainer: the first one created serves the scene.
#include "core/AllEventContainer.h"

#include "core/ClassInstance.h"
#include "platform/core/Registrar.h"

// Holds the shared scene events for gameplay code to reach through one static instance, which
// Awake claims and FindClassInstance looks up on request.
AllEventContainer* AllEventContainer::instance() { return FindClassInstance(instance_); }

void AllEventContainer::Awake() {
  // A container waking while another is registered does not replace it; its own listener lists are
  // then not the ones reached through instance().
  if (!instance_) instance_ = engine::Ref<AllEventContainer>(this);
}

void AllEventContainer::Reflect(engine::TypeBuilder<AllEventContainer>& t) {
  t.Field("OnStart", &AllEventContainer::OnStart)
      .Field("OnTutorialPlayGame", &AllEventContainer::OnTutorialPlayGame)
      .Field("AfterCompletingTutorial", &AllEventContainer::AfterCompletingTutorial)
      .Field("OnReachAiGiveOrder", &AllEventContainer::OnReachAiGiveOrder)
      .Field("CompleteLevelevent", &AllEventContainer::CompleteLevelevent)
      .Field("FailingEvents", &AllEventContainer::FailingEvents);
}

BC_REGISTER(AllEventContainer)
