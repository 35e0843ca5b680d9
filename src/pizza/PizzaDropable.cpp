// PizzaDropable: the oven's sequence.
#include "pizza/PizzaDropable.h"

#include "pizza/FlourMakingTaskHandler.h"
#include "pizza/SoundsManager.h"
#include "platform/core/Registrar.h"
#include "platform/tween/Tweens.h"

using namespace engine;

// Runs the oven sequence as a chain in which each step schedules the next: PlacePizza, the
// button's click, the move in, the swap to the cooked pizza, the bake, the move out and the
// timeline. The pizza that moves is the task handler's doughTransform, looked up again at each
// use. Without it the chain ends at the click, because MovePizza returns before handing its
// callback to a tween.
void PizzaDropable::Start() { StartCoroutine(WaitForUi()); }

// The UI manager may come up after this component, so frames are waited out until it exists.
Routine PizzaDropable::WaitForUi() {
  while (!UIManager::Instance()) co_await NextFrame();
  uimanager = Ref<UIManager>(UIManager::Instance());
}

// Gives null when either the task handler or its dough is unset; callers must check.
Transform* PizzaDropable::Pizza() const {
  FlourMakingTaskHandler* task = flourMakingTaskHandler.Get();
  return task ? task->doughTransform.Get() : nullptr;
}

void PizzaDropable::PlacePizza() {
  if (GameObject* g = refMesh.Get()) g->SetActive(false);
  if (Transform* pizza = Pizza()) {
    // Detached before the move, so that the pizza no longer follows its former parent while it
    // travels to the oven.
    pizza->SetParent(nullptr, true);
    tween::Move(*pizza, GetTransform().Position(), 1);
    pizza->SetRotation(Quaternion(1, 0, 0, 0));
  }
  if (FlourMakingTaskHandler* task = flourMakingTaskHandler.Get()) {
    if (Transform* peel = task->pizzaShovel.Get()) peel->GetGameObject().SetActive(false);
  }
  // Falls back to the global instance in case WaitForUi has not filled the field yet.
  if (UIManager* ui = uimanager.Get() ? uimanager.Get() : UIManager::Instance()) {
    if (Button* b = ui->ActionButton.Get()) b->GetGameObject().SetActive(false);
    ui->DisableHint();
  }
  // The wait outlasts the one-second move above by half a second, so the button comes up with the
  // pizza in place.
  Invoke("ActivateOvenButton", 1.5f);
}

void PizzaDropable::ActivateOvenButton() {
  Button* button = OvenButton.Get();
  if (!button) return;
  button->GetGameObject().SetActive(true);
  tween::ScaleUniform(button->GetTransform(), 1, 1).SetEase(Ease::OutBack);
  // Clears earlier listeners, so a repeated call does not make one click start several moves.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(this, [this] { MovePizza(148.94f, [this] { DeactivateAll(); }); });
}

void PizzaDropable::MovePizza(float value, OnCompleteMethod method) {
  SoundsManager::Cue(&SoundsManager::PlayUIClickSound);
  Transform* pizza = Pizza();
  if (!pizza) return;
  // The callbacks passed in use this component, hence the link between the tween and it.
  tween::MoveX(*pizza, value, 1).SetLink(this).OnComplete([method = std::move(method)] {
    if (method) method();
  });
}

void PizzaDropable::DeactivateAll() {
  for (const Ref<GameObject>& g : ingredients) {
    if (GameObject* o = g.Get()) o->SetActive(false);
  }
  // Switches off drawing alone; the object itself stays active, unlike the ingredients above.
  if (Renderer* r = skinnedMeshRenderer.Get()) r->SetEnabled(false);
  if (GameObject* g = cookedPizza.Get()) g->SetActive(true);
  if (Button* button = OvenButton.Get()) {
    const Ref<Button> ref(button);
    // The button is deactivated only after it has shrunk, otherwise the shrinking would not be
    // seen.
    tween::ScaleUniform(button->GetTransform(), 0, 0.35f).SetEase(Ease::InBack).OnComplete([ref] {
      if (Button* b = ref.Get()) b->GetGameObject().SetActive(false);
    });
  }
  StartCoroutine(BakeThenOut());
  SoundsManager::Cue(&SoundsManager::PlayOvenButtonSfx);
}

Routine PizzaDropable::BakeThenOut() {
  co_await WaitForSeconds(3);
  MovePizzaOut();
}

// The way out ends at x 147.914 and the way in at 148.94, so the pizza comes back by 1.026 units.
void PizzaDropable::MovePizzaOut() { MovePizza(147.914f, [this] { PlayTimelineWithDelay(); }); }

void PizzaDropable::PlayTimelineWithDelay() { Invoke("PlayTimeline", 2); }

void PizzaDropable::PlayTimeline() {
  if (CameraFocus* f = focus.Get()) f->FocusEnd();
  if (TimelineController* t = timelineController.Get()) t->Play();
  if (GameObject* g = cookedPizza.Get()) g->SetActive(false);
}

void PizzaDropable::Reflect(TypeBuilder<PizzaDropable>& t) {
  t.Field("refMesh", &PizzaDropable::refMesh)
      .Field("cookedPizza", &PizzaDropable::cookedPizza)
      .Field("ingredients", &PizzaDropable::ingredients)
      .Field("skinnedMeshRenderer", &PizzaDropable::skinnedMeshRenderer)
      .Field("flourMakingTaskHandler", &PizzaDropable::flourMakingTaskHandler)
      .Field("ovenMat", &PizzaDropable::ovenMat)
      .Field("OvenButton", &PizzaDropable::OvenButton)
      .Field("timelineController", &PizzaDropable::timelineController)
      .Field("focus", &PizzaDropable::focus)
      .Field("animator", &PizzaDropable::animator)
      .Operation("PlacePizza", &PizzaDropable::PlacePizza)
      .Operation("ActivateOvenButton", &PizzaDropable::ActivateOvenButton)
      .Operation("DeactivateAll", &PizzaDropable::DeactivateAll)
      .Operation("MovePizzaOut", &PizzaDropable::MovePizzaOut)
      .Operation("PlayTimelineWithDelay", &PizzaDropable::PlayTimelineWithDelay)
      .Operation("PlayTimeline", &PizzaDropable::PlayTimeline);
}

BC_REGISTER(PizzaDropable)
