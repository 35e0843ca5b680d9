// The pizza task's one orchestrator per scene: the shared state of the task and the operations that
// move it from stage to stage. The stage controllers call it; scene events (drop zones, buttons,
// tween ends) call the rest. Its state only moves forward: a new task needs a new scene load.
#pragma once

#include <string>
#include <vector>

#include "core/CameraFocus.h"
#include "core/GameManager.h"
#include "core/UIManager.h"
#include "pizza/DragAndDropData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"

class FlourMakingTaskHandler : public engine::Behaviour {
  ENGINE_TYPE(FlourMakingTaskHandler, engine::Behaviour)

 public:
  // The pouring ingredients (the operations serve indexes 0 to 3); the oil, last, leads into the mixer.
  std::vector<DragAndDropData> dragAndDropData;
  // The toppings, in the order in which they are offered.
  std::vector<DragAndDropData> IngredientsDragAndDrop;
  // The scale to which pouring ingredient i's drop zone grows when shown.
  std::vector<float> dummyObjSizes;
  int counter = 0;
  bool count = false;
  engine::SceneEvent OnComplete;
  engine::SceneEvent OnStart;
  bool IsCompleted = false;
  engine::Ref<engine::GameObject> loading;
  engine::Ref<engine::Transform> startTEXT;
  engine::Ref<engine::Transform> TutorialTeXT;
  engine::Ref<engine::Transform> CompletedText;
  engine::Ref<engine::Transform> pizzaShovel;
  engine::Ref<engine::Transform> doughTransform;
  std::vector<engine::Ref<engine::GameObject>> thingsToDeactivate;
  engine::Ref<CameraFocus> flourCF;
  engine::Ref<CameraFocus> PizzaCF;
  // The rolling pin's controller; its AnimateTutorial is called when the table view comes up.
  engine::Ref<engine::Behaviour> rollingPin;
  engine::Ref<UIManager> uiManager;
  engine::Ref<GameManager> gameManager;
  bool setMidAction = false;

  void Start() override;
  void Update() override;

  void ActivateInitObjects();
  void ActivateDragable();
  void ActivateDummyObj(int index);
  void ActivateDummyDropper(int index, float scale);
  void ActivateDummyDropperIngredients(int index);
  void EnableDragObject();
  void AnimateDropper(int index);
  void AnimateOut(int index);
  void DisableInnerMesh(int index);
  void Passfunction(int index);
  void DoFadeDo();
  void AnimatePizzaShovelIn();
  void MakeDoughToPlayerChild();
  void ResetCam();
  void ChangeCameraToOrtho();
  void ChangeCamToPrespective();
  void SetInMidAction();
  void SetPlayerPos(engine::Transform* t);
  void SetPizzaTaskPref(int value);
  void SetHint(const std::string& str);
  void HideHint();
  void LevelCompleted();
  void LoadScene(const std::string& str);

  static void Reflect(engine::TypeBuilder<FlourMakingTaskHandler>& t);

 private:
  engine::Routine WaitForGameManager();
  void SetProjection(bool orthographic);
  static void Bob(engine::Transform& text);
};
