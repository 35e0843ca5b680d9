// Spreading the sauce: while a finger (or the mouse button) is down anywhere on the screen the
// sauce's blend shape 0 grows; once past the total the ladle and bowl leave and the topping trays
// come in for the topping stage.
#pragma once

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

class FlourMakingTaskHandler;

class SauceHandler : public engine::Behaviour {
  ENGINE_TYPE(SauceHandler, engine::Behaviour)

 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SkinnedMeshRenderer> sauceMesh;
  float totalBlendvalue = 100;
  float speed = 20;
  bool OnTouch = false;
  bool IsFilled = false;
  float blendValue = 0;
  bool IsCompleted = false;
  engine::Ref<FlourMakingTaskHandler> dragAndDropData;
  engine::Ref<engine::Transform> tutorialText;
  engine::Ref<engine::Transform> ladleTransform;
  engine::Ref<engine::Transform> bowlTransform;
  engine::Ref<engine::GameObject> InTransition;
  std::vector<engine::Ref<engine::GameObject>> Tray;
  engine::Vector3 TrayInitPos{0, 0, 0};

  void Start() override;
  void Update() override;

  void HandleInput();
  void StartTouch();
  void EndTouch();
  void UpdateBlendShape(int index, float value);
  void ShowTutorial(float value, bool state);
  void AnimateOut();
  void ActivateTransition();
  void ActivateIngredientsTray();

  static void Reflect(engine::TypeBuilder<SauceHandler>& t);
};
