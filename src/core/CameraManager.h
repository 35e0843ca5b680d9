// The scene's handle on the camera brain: default blend, update timing, shakes.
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

// The focus shots and camera setters used to live here; code that reached them through this header
// still does.
#include "core/CameraFocus.h"
#include "core/CameraTargetSetPlayer.h"
#include "core/CameraUpdateChanger.h"
#include "core/MaincameraBLend.h"
