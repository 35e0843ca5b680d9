// Starting a cut-scene.
#include "core/TimelineController.h"

#include "core/CameraManager.h"
#include "core/TimelineManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"

using namespace engine;

void TimelineController::Play() {
  PlayableDirector* director = playableDirector.Get();
  if (!director) {
    Log::Warning("TimelineController '" + GetGameObject().Name() + "': no director");
    return;
  }
  // The binding has to be done before the manager starts the director below. Despite its name, the
  // flag affects only tracks with the stream name "Camera"; without a camera manager they are
  // bound to null.
  if (SetPlayer) {
    CameraManager* cameras = CameraManager::Instance();
    engine::CameraBrain* brain = cameras ? cameras->CameraBrain.Get() : nullptr;
    // The conditional yields a temporary copy, empty when there is no timeline. Walking a copy is
    // enough because the binding is stored on the director by stream name.
    for (const TimelineTrack& track : director->timeline ? director->timeline->tracks : std::vector<TimelineTrack>{}) {
      if (track.streamName == "Camera") director->SetGenericBinding(track.streamName, brain);
    }
  }
  // Without a manager nothing is played, though the bindings above have already been made.
  TimelineManager* manager = TimelineManager::Instance();
  if (!manager) {
    Log::Warning("TimelineController '" + GetGameObject().Name() + "': no TimelineManager in the scene");
    return;
  }
  manager->PlayFromTimelines(director);
}

void TimelineController::Reflect(TypeBuilder<TimelineController>& t) {
  t.Field("SetPlayer", &TimelineController::SetPlayer)
      .Field("playableDirector", &TimelineController::playableDirector)
      .Operation("Play", &TimelineController::Play);
}

BC_REGISTER(TimelineController)
