// Drives a third-person character from the touch joystick: moves relative to the camera, a jump
// button and a run toggle (walking is half the stick).
#pragma once

#include "core/IUpdateOptimizer.h"
#include "core/Kel_CharacterController.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class ControllerInputManager : public engine::Behaviour, public IUpdateOptimizer {
  ENGINE_TYPE(ControllerInputManager, engine::Behaviour)

 public:
  bool CanControl = true;
  engine::Ref<Kel_CharacterController> m_Character;
  engine::Ref<engine::Transform> m_Cam;
  engine::Vector3 m_CamForward{0, 0, 1};
  engine::Vector3 m_Move{0, 0, 0};
  bool m_Jump = false;
  bool m_Run = false;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;
  void Init();
  void InputHandler();
  void AddUpdate() override;
  void RemoveUpdate() override;
  void TickUpdate() override { InputHandler(); }

  static void Reflect(engine::TypeBuilder<ControllerInputManager>& t);

 private:
  bool ticking_ = false;
};
