// The scene's handle on the camera brain: default blend, update timing, shakes. Also the focus
// shots that take the view away from the player for a while, and small setters for scene data.
#pragma once

#include "platform/camera/CameraBlendDefinition.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/ImpulseSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"
#include "platform/render/Camera.h"

class GameManager;

class CameraManager : public engine::Behaviour {
  ENGINE_TYPE(CameraManager, engine::Behaviour)

 public:
  static CameraManager* Instance();

  bool InitFromGameManager = true;
  engine::Ref<engine::CameraBrain> CameraBrain;
  engine::Ref<engine::ImpulseSource> DefaultCameraShaker;
  engine::Ref<engine::Camera> cam;
  engine::Ref<GameManager> gameManager;

  void Awake() override;
  void Start() override;
  void Init();
  void BlendModeChange(const engine::CameraBlendDefinition& blend);
  void ChangeCameraUpdateMode(int m_UpdateMethod);
  void Shake();
  void ResetCam();

  static void Reflect(engine::TypeBuilder<CameraManager>& t);

 private:
  static inline engine::Ref<CameraManager> _Instance;
};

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

class CameraUpdateChanger : public engine::Behaviour {
  ENGINE_TYPE(CameraUpdateChanger, engine::Behaviour)

 public:
  int m_UpdateMethod = 1;
  void ChangeCameraUpdateMode();
  static void Reflect(engine::TypeBuilder<CameraUpdateChanger>& t);
};

class CameraTargetSetPlayer : public engine::Behaviour {
  ENGINE_TYPE(CameraTargetSetPlayer, engine::Behaviour)

 public:
  bool SetFollow = true;
  bool SetLookAt = true;
  void OnEnable() override { StartCoroutine(WaitForPlayer()); }
  engine::Routine WaitForPlayer();
  static void Reflect(engine::TypeBuilder<CameraTargetSetPlayer>& t);
};

class MaincameraBLend : public engine::Behaviour {
  ENGINE_TYPE(MaincameraBLend, engine::Behaviour)

 public:
  engine::CameraBlendDefinition definition = engine::CameraBlendDefinition::Of(engine::BlendStyle::Cut, 0);
  // Restarts the brain with this blend as its default.
  void SetCamera();
  static void Reflect(engine::TypeBuilder<MaincameraBLend>& t);
};
