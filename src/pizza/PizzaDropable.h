// The oven at the end of the pizza task: takes the finished pizza from the player, offers the oven
// button, bakes (the raw pizza gives way to the cooked one), brings it out and hands over to the
// closing cut-scene.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/CameraFocus.h"
#include "core/TimelineController.h"
#include "core/UIManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"

class FlourMakingTaskHandler;

class PizzaDropable : public engine::Behaviour {
  ENGINE_TYPE(PizzaDropable, engine::Behaviour)

 public:
  using OnCompleteMethod = std::function<void()>;

  engine::Ref<engine::GameObject> refMesh;
  engine::Ref<engine::GameObject> cookedPizza;
  std::vector<engine::Ref<engine::GameObject>> ingredients;
  engine::Ref<engine::Renderer> skinnedMeshRenderer;
  engine::Ref<FlourMakingTaskHandler> flourMakingTaskHandler;
  std::shared_ptr<engine::Material> ovenMat;
  engine::Ref<engine::Button> OvenButton;
  // Starts the closing cut-scene (its camera tracks bound to the scene's camera brain).
  engine::Ref<TimelineController> timelineController;
  engine::Ref<CameraFocus> focus;
  engine::Ref<engine::Behaviour> animator;
  engine::Ref<UIManager> uimanager;

  void Start() override;

  void PlacePizza();
  void ActivateOvenButton();
  void MovePizza(float value, OnCompleteMethod method);
  void DeactivateAll();
  void MovePizzaOut();
  void PlayTimelineWithDelay();
  void PlayTimeline();

  static void Reflect(engine::TypeBuilder<PizzaDropable>& t);

 private:
  engine::Routine WaitForUi();
  engine::Routine BakeThenOut();
  engine::Transform* Pizza() const;
};
