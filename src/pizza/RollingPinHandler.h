// The rolling pin: dragged up and down the screen it runs along world Z and flattens the dough (blend
// shape 0 of the dough grows while it moves). Rolled out, the pin leaves, the sauce pan comes in and
// the ladle becomes draggable; dropping the ladle pours the sauce onto the dough.
#pragma once

#include "pizza/DragObject.h"
#include "pizza/Dropper.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Renderer.h"

class SauceHandler;

class RollingPinHandler : public engine::Behaviour {
  ENGINE_TYPE(RollingPinHandler, engine::Behaviour)

 public:
  engine::Vector3 initialPosition{0, 0, 0};
  bool isDragging = false;
  bool IsFilled = false;
  float previousMouseY = 0;
  float previousTouchY = 0;
  float MinZ = -10;
  float MaxZ = 10;
  engine::Ref<engine::SkinnedMeshRenderer> doughMesh;
  float blendValue = 0;
  // Weight added per second of rolling, and the weight at which the dough counts as rolled.
  float fillSpeed = 2;
  float maxValue = 100;
  engine::Vector3 saucePanInitPos{0, 0, 0};
  engine::Ref<engine::GameObject> ladleDropzone;
  engine::Ref<engine::GameObject> saucePan;
  engine::Ref<DragObject> LadledragObject;
  engine::Ref<Tov::Dropper> LadleDropObj;
  engine::Ref<engine::GameObject> Sauce;
  engine::Ref<engine::GameObject> ladleSauce;
  engine::Ref<engine::BoxCollider> ladleCollider;
  engine::Ref<SauceHandler> sauceHandler;
  engine::Ref<engine::Transform> tutorialTxt;
  engine::Ref<engine::Transform> sauceTutorialText;
  bool IsNeeded = false;

  void Start() override;
  void Update() override;
  void OnPointerPressed() override;
  void OnPointerReleased() override { isDragging = false; }

  void UpdateBlendShape(int index, float value);
  bool IsTouchingObject(const engine::Vector2& touchPosition) const;
  void AnimateTutorial();
  void AnimateOut();
  void DropSauce();
  void AnimateDopezone();
  void ActivateSauce();
  void AnimateDough(float value);
  void AnimateBack(int value);
  void KillDoughAnimation();

  static void Reflect(engine::TypeBuilder<RollingPinHandler>& t);

 private:
  void Roll(float screenY, float& previousY);
  void Fill();
};
