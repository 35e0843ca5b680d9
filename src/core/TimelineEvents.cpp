// Cut-scene start and end handling.
#include "core/TimelineEvents.h"

#include "core/CameraManager.h"
#include "core/TimelineManager.h"
#include "core/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"

using namespace engine;

void TimelineEvents::OnEnable() { HandOver(true); }

void TimelineEvents::OnDisable() {
  // Unloading the scene switches everything off: that is no cut-scene ending.
  if (GetGameObject().IsBeingDestroyed()) return;
  HandOver(false);
}

void TimelineEvents::HandOver(bool start) {
  if (GameObject* c = Cameras.Get()) c->SetActive(start);
  for (const Ref<TimelineHandler>& h : OtherCharacters) {
    if (TimelineHandler* handler = h.Get()) handler->IsTimeLine(start);
  }
  // FocusEnding keeps the HUD faded after the end; the level's end handling brings it back.
  if (UIManager* ui = UIManager::Instance()) ui->Focus(start ? true : FocusEnding);
  TimelineManager* manager = TimelineManager::Instance();
  if (manager) {
    manager->SkipButtonHandler(start && SkipAble);
    manager->isTimeLine(start);
  }
  if (CameraManager* cameras = CameraManager::Instance()) cameras->ChangeCameraUpdateMode(2);
  if (start) OnTimelineStart.Invoke();
  else OnTimelineEnd.Invoke();
}

void TimelineEvents::Reflect(TypeBuilder<TimelineEvents>& t) {
  t.Field("FocusEnding", &TimelineEvents::FocusEnding)
      .Field("SkipAble", &TimelineEvents::SkipAble)
      .Field("Cameras", &TimelineEvents::Cameras)
      .Field("OtherCharacters", &TimelineEvents::OtherCharacters)
      .Field("OnTimelineStart", &TimelineEvents::OnTimelineStart)
      .Field("OnTimelineEnd", &TimelineEvents::OnTimelineEnd);
}

BC_REGISTER(TimelineEvents)
