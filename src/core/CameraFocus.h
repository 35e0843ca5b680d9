// A focus shot: takes the view away from the player to a virtual camera for a while, with the
// HUD and controls off, and events at its start and end.
#pragma once

#include "platform/camera/CameraBlendDefinition.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"

class CameraFocus : public engine::Behaviour {
  ENGINE_TYPE(CameraFocus, engine::Behaviour)

 public:
  float FocusTimer = 5;
  int Priority = 11;
  engine::CameraBlendDefinition BlendModeStart = engine::CameraBlendDefinition::Of(engine::BlendStyle::EaseInOut, 2);
  engine::CameraBlendDefinition BlendModeEnd = engine::CameraBlendDefinition::Of(engine::BlendStyle::EaseInOut, 2);
  bool OffControls = true;
  bool OnControls = true;
  float StartDelay = 0;
  float StartEventDelay = 0;
  float EndEventDelay = 0;
  bool EndManually = false;
  engine::Ref<engine::VirtualCamera> VirtualCameraFocus;
  bool FollowPlayer = false;
  bool LookAtPlayer = false;
  bool DisableAtEnd = true;
  bool DontLoosePriority = true;
  engine::SceneEvent On_VirtualCameraFocus_Start;
  engine::SceneEvent On_VirtualCameraFocus_End;

  void Start() override;
  void Focus();
  void FocusEnd();
  engine::Routine FocusRoutine();
  engine::Routine ManualEndRoutine();

  static void Reflect(engine::TypeBuilder<CameraFocus>& t);

 private:
  void ShotCameraOff();
};
