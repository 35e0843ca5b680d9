// FlourMakingTaskHandler: stage operations, the topping placing sequence and the finishing check.
#include "pizza/FlourMakingTaskHandler.h"

#include "core/CameraManager.h"
#include "core/Align.h"
#include "core/Fading.h"
#include "pizza/SoundsManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/Registrar.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tweens.h"
#include "restaurant/PhysicsInteractor.h"
#include "shell/PrefKeys.h"

using namespace engine;

namespace {

// Runs the pizza stage through operations for scene events, chained by tween callbacks. For
// toppings, ActivateDummyDropperIngredients shows a zone, AnimateDropper counts and tips it, and
// AnimateOut removes it and shows the next. counter is both the number of toppings counted and the
// index of the next zone, so they are worked through in list order. After the last, AnimateOut
// sets IsCompleted and Update carries out the finishing steps.
void Show(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.Get()) o->SetActive(on);
}

void Show(const Ref<Transform>& t, bool on) {
  if (Transform* o = t.Get()) o->GetGameObject().SetActive(on);
}

// Gives the zone's transform, or null for an index outside the list or an entry without a zone.
// Callers take null as nothing to do, so event indices need no check of their own.
Transform* ZoneOf(const std::vector<DragAndDropData>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  Tov::Dropper* zone = list[static_cast<size_t>(index)].Dropping.Get();
  return zone ? &zone->GetTransform() : nullptr;
}

}  // namespace

void FlourMakingTaskHandler::Start() { StartCoroutine(WaitForGameManager()); }

Routine FlourMakingTaskHandler::WaitForGameManager() {
  while (!GameManager::Instance()) co_await NextFrame();
  gameManager = Ref<GameManager>(GameManager::Instance());
  uiManager = Ref<UIManager>(UIManager::Instance());
  // Fired only after both references are filled in, so listeners can rely on them as far as the
  // managers exist.
  OnStart.Invoke();
}

void FlourMakingTaskHandler::Update() {
  // Both conditions are needed: counter reaches the list size as soon as the last topping is
  // counted, while IsCompleted waits until its zone has left the screen.
  if (counter != static_cast<int>(IngredientsDragAndDrop.size()) || !IsCompleted) return;
  // Cleared first so that the finishing steps run once and not on every later frame.
  IsCompleted = false;
  DoFadeDo();
  AnimatePizzaShovelIn();
  MakeDoughToPlayerChild();
  ResetCam();
  for (const Ref<GameObject>& g : thingsToDeactivate) Show(g, false);
}

void FlourMakingTaskHandler::Bob(Transform& text) {
  // Loop count -1 repeats the swing without end, back and forth.
  tween::LocalMoveX(text, -20, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}

void FlourMakingTaskHandler::ActivateInitObjects() {
  ActivateDragable();
  Transform* start = startTEXT.Get();
  if (!start) return;
  start->GetGameObject().SetActive(true);
  Bob(*start);
  // The start text waits 1.5 s and shrinks for 1 s, so the tutorial text replaces it after 2.5 s.
  // Without a start text the method has already returned and the tutorial text is not shown from
  // here.
  tween::ScaleUniform(*start, 0, 1).SetDelay(1.5f).SetEase(Ease::InBack).OnComplete([this] {
    Show(startTEXT, false);
    if (Transform* tutorial = TutorialTeXT.Get()) {
      tutorial->GetGameObject().SetActive(true);
      Bob(*tutorial);
    }
  });
}

void FlourMakingTaskHandler::ActivateDragable() {
  for (const DragAndDropData& d : dragAndDropData) {
    if (DragObject* o = d.dragObject.Get()) o->GetGameObject().SetActive(true);
  }
}

void FlourMakingTaskHandler::ActivateDummyObj(int index) {
  // The index must fit both the fixed range 0 to 3 and the size list: with two sizes, index 2 is
  // refused.
  if (index < 0 || index > 3 || index >= static_cast<int>(dummyObjSizes.size())) return;
  ActivateDummyDropper(index, dummyObjSizes[static_cast<size_t>(index)]);
}

void FlourMakingTaskHandler::ActivateDummyDropper(int index, float scale) {
  // Every zone is hidden first, so at most the chosen one is visible afterwards. An index without
  // a zone leaves them all hidden.
  for (int i = 0; i < static_cast<int>(dragAndDropData.size()); ++i) {
    if (Transform* z = ZoneOf(dragAndDropData, i)) z->GetGameObject().SetActive(false);
  }
  Transform* zone = ZoneOf(dragAndDropData, index);
  if (!zone) return;
  tween::ScaleUniform(*zone, scale, 0.5f).SetEase(Ease::OutBack);
  zone->GetGameObject().SetActive(true);
  SoundsManager::Cue(&SoundsManager::PlayPopSound);
}

void FlourMakingTaskHandler::ActivateDummyDropperIngredients(int index) {
  for (int i = 0; i < static_cast<int>(IngredientsDragAndDrop.size()); ++i) {
    if (Transform* z = ZoneOf(IngredientsDragAndDrop, i)) z->GetGameObject().SetActive(false);
  }
  Transform* zone = ZoneOf(IngredientsDragAndDrop, index);
  if (!zone) return;
  // Set to zero before the object is switched on, so the zone grows from nothing instead of
  // flashing at its old size.
  zone->SetLocalScale(Vector3(0));
  tween::ScaleUniform(*zone, 2.21505f, 0.5f).SetEase(Ease::OutBack);
  zone->GetGameObject().SetActive(true);
  SoundsManager::Cue(&SoundsManager::PlayPopOutSound);
}

void FlourMakingTaskHandler::EnableDragObject() {
  for (const DragAndDropData& d : IngredientsDragAndDrop) {
    // Switches on the drag component, not the game object, unlike ActivateDragable.
    if (DragObject* o = d.dragObject.Get()) o->SetEnabled(true);
  }
}

void FlourMakingTaskHandler::AnimateDropper(int index) {
  // count is a latch: the first call for a topping raises counter, and further calls leave it
  // alone until AnimateOut clears the latch.
  if (!count) {
    count = true;
    counter += 1;
  }
  Transform* zone = ZoneOf(IngredientsDragAndDrop, index);
  if (!zone) return;
  // The container tips its contents out a second after landing.
  tween::Rotate(*zone, Vector3(0, 0, -200), 0.5f, RotateMode::Fast)
      .SetDelay(1)
      .SetEase(Ease::OutBack)
      .OnComplete([this, index] {
        // Indexes the list directly, relying on the ZoneOf check made before the tween began; the
        // list must not shrink meanwhile.
        GameObject* placed = IngredientsDragAndDrop[static_cast<size_t>(index)].Placedobjects.Get();
        if (!placed) {
          // A topping with nothing to show on the pizza goes straight to the exit, so the chain
          // still moves on.
          AnimateOut(index);
          return;
        }
        placed->GetTransform().SetLocalScale(Vector3(0));
        placed->SetActive(true);
        tween::Scale(placed->GetTransform(), Vector3(1), 0.5f)
            .SetEase(Ease::OutBack)
            .OnPlay([] { SoundsManager::Cue(&SoundsManager::PlayPopSound); })
            .OnComplete([this, index] { AnimateOut(index); });
      });
}

// Turns the container upright, slides it off to x = 147, hides it and then decides what comes
// next. The zone is looked up anew in each callback because half a second passes between them.
void FlourMakingTaskHandler::AnimateOut(int index) {
  Transform* zone = ZoneOf(IngredientsDragAndDrop, index);
  if (!zone) return;
  tween::Rotate(*zone, Vector3(0), 0.5f).OnComplete([this, index] {
    Transform* z = ZoneOf(IngredientsDragAndDrop, index);
    if (!z) return;
    tween::MoveX(*z, 147, 0.5f).OnComplete([this, index] {
      if (Transform* gone = ZoneOf(IngredientsDragAndDrop, index)) gone->GetGameObject().SetActive(false);
      // With three toppings, the first leaves counter at 1 and zone 1 is shown; after the third,
      // counter is 3 and the stage is marked complete.
      if (counter == static_cast<int>(IngredientsDragAndDrop.size())) {
        IsCompleted = true;
      } else {
        ActivateDummyDropperIngredients(counter);
      }
      // Reopens the latch only now, so repeated events during the tipping and exit cannot count
      // the same topping twice.
      count = false;
    });
  });
}

void FlourMakingTaskHandler::DisableInnerMesh(int index) {
  Transform* zone = ZoneOf(IngredientsDragAndDrop, index);
  // Only the first child is hidden; the check avoids asking a childless zone for it.
  if (!zone || zone->ChildCount() == 0) return;
  zone->GetChild(0)->GetGameObject().SetActive(false);
}

void FlourMakingTaskHandler::Passfunction(int index) {
  if (index < 0 || index >= static_cast<int>(IngredientsDragAndDrop.size())) return;
  Tov::Dropper* zone = IngredientsDragAndDrop[static_cast<size_t>(index)].Dropping.Get();
  if (!zone) return;
  // The callback holds a Ref and tests it when called, so it does nothing once the handler is
  // gone. The index it acts on is the one given by its caller, not the one passed to Passfunction.
  const Ref<FlourMakingTaskHandler> self(this);
  zone->OnDropEvent = [self](int i) {
    if (FlourMakingTaskHandler* h = self.Get()) h->DisableInnerMesh(i);
  };
}

void FlourMakingTaskHandler::DoFadeDo() {
  if (Fading* f = Fading::Instance()) f->DoFadingDo();
}

void FlourMakingTaskHandler::AnimatePizzaShovelIn() {
  Transform* shovel = pizzaShovel.Get();
  if (!shovel) return;
  shovel->GetGameObject().SetActive(true);
  // OnComplete fires when the slide ends, after 1 s. Without a shovel the method returns early and
  // the event does not fire.
  tween::LocalMoveZ(*shovel, -0.562f, 1).SetEase(Ease::OutBack).OnComplete([this] { OnComplete.Invoke(); });
}

void FlourMakingTaskHandler::MakeDoughToPlayerChild() {
  Transform* dough = doughTransform.Get();
  GameManager* gm = gameManager.Get();
  PhysicsInteractor* interactor = gm ? gm->InteractorForRayCasting.Get() : nullptr;
  Transform* carry = interactor ? interactor->ParentPos.Get() : nullptr;
  if (dough && carry) {
    // Parent first, then set the local pose: the position and rotation are relative to the carry
    // point and replace the pose kept by the parenting.
    dough->SetParent(carry, true);
    dough->SetLocalPosition(Vector3(0.707f, 0, 0.496f));
    dough->SetLocalRotation(Quaternion(1, 0, 0, 0));
  }
  // The hint appears even if the dough could not be attached.
  SetHint("Put the pizza in the oven to bake it.");
}

void FlourMakingTaskHandler::ResetCam() {
  if (CameraManager* cm = CameraManager::Instance()) cm->ResetCam();
}

void FlourMakingTaskHandler::SetProjection(bool orthographic) {
  CameraManager* cm = CameraManager::Instance();
  CameraBrain* brain = cm ? cm->CameraBrain.Get() : nullptr;
  // The projection is changed on the camera beside the brain; if any link in the chain is missing,
  // nothing changes.
  if (Camera* cam = brain ? brain->GetComponent<Camera>() : nullptr) cam->orthographic = orthographic;
}

void FlourMakingTaskHandler::ChangeCameraToOrtho() { SetProjection(true); }

void FlourMakingTaskHandler::ChangeCamToPrespective() { SetProjection(false); }

void FlourMakingTaskHandler::SetInMidAction() {
  // Makes the switch from the flour view to the pizza view a one-time step, however often the
  // event arrives.
  if (setMidAction) return;
  ChangeCameraToOrtho();
  if (CameraFocus* f = flourCF.Get()) f->FocusEnd();
  if (CameraFocus* f = PizzaCF.Get()) f->Focus();
  // The rolling pin is held as a plain Behaviour and called by operation name, so that name must
  // match the one it registers.
  if (Behaviour* pin = rollingPin.Get()) CallPersistentListener({Ref<Object>(pin), "AnimateTutorial", {}});
  setMidAction = true;
}

void FlourMakingTaskHandler::SetPlayerPos(Transform* t) {
  // Falls back to the singleton because a scene event may arrive before WaitForGameManager has
  // stored the reference. The UI methods below do the same.
  GameManager* gm = gameManager.Get() ? gameManager.Get() : GameManager::Instance();
  if (Align* a = gm ? gm->AlignerOf_Player.Get() : nullptr) a->AlignTransform(t);
}

void FlourMakingTaskHandler::SetPizzaTaskPref(int value) { PrefKeys::Write(PrefKeys::PizzaTask, value); }

void FlourMakingTaskHandler::SetHint(const std::string& str) {
  if (UIManager* ui = uiManager.Get() ? uiManager.Get() : UIManager::Instance()) ui->HandleHint(str);
}

void FlourMakingTaskHandler::HideHint() {
  if (UIManager* ui = uiManager.Get() ? uiManager.Get() : UIManager::Instance()) ui->DisableHint();
}

void FlourMakingTaskHandler::LevelCompleted() {
  // The panel shows what the day earned: the pizza's 100 with whatever else came in.
  if (UIManager* ui = uiManager.Get() ? uiManager.Get() : UIManager::Instance()) {
    // Added before MissionComplete so that the panel includes it.
    ui->CashGot += 100;
    ui->MissionComplete();
  }
  // The saved cash grows even without a UI. This amount and the one added to CashGot must stay
  // equal, or the panel and the balance disagree.
  PrefKeys::Add(PrefKeys::Cash, 100);
}

void FlourMakingTaskHandler::LoadScene(const std::string& str) {
  // The loading screen goes up before the scene change is requested.
  Show(loading, true);
  SceneManager::LoadScene(str);
}

// Listeners find operations by these strings, as the call in SetInMidAction does, so the spellings
// are part of the contract: renaming one breaks whatever still uses the old name.
void FlourMakingTaskHandler::Reflect(TypeBuilder<FlourMakingTaskHandler>& t) {
  t.Field("dragAndDropData", &FlourMakingTaskHandler::dragAndDropData)
      .Field("IngredientsDragAndDrop", &FlourMakingTaskHandler::IngredientsDragAndDrop)
      .Field("dummyObjSizes", &FlourMakingTaskHandler::dummyObjSizes)
      .Field("counter", &FlourMakingTaskHandler::counter)
      .Field("count", &FlourMakingTaskHandler::count)
      .Field("OnComplete", &FlourMakingTaskHandler::OnComplete)
      .Field("OnStart", &FlourMakingTaskHandler::OnStart)
      .Field("IsCompleted", &FlourMakingTaskHandler::IsCompleted)
      .Field("loading", &FlourMakingTaskHandler::loading)
      .Field("startTEXT", &FlourMakingTaskHandler::startTEXT)
      .Field("TutorialTeXT", &FlourMakingTaskHandler::TutorialTeXT)
      .Field("CompletedText", &FlourMakingTaskHandler::CompletedText)
      .Field("pizzaShovel", &FlourMakingTaskHandler::pizzaShovel)
      .Field("doughTransform", &FlourMakingTaskHandler::doughTransform)
      .Field("thingsToDeactivate", &FlourMakingTaskHandler::thingsToDeactivate)
      .Field("flourCF", &FlourMakingTaskHandler::flourCF)
      .Field("PizzaCF", &FlourMakingTaskHandler::PizzaCF)
      .Field("rollingPin", &FlourMakingTaskHandler::rollingPin)
      .Field("setMidAction", &FlourMakingTaskHandler::setMidAction)
      .Operation("ActivateInitObjects", &FlourMakingTaskHandler::ActivateInitObjects)
      .Operation("ActivateDragable", &FlourMakingTaskHandler::ActivateDragable)
      .Operation("ActivateDummyObj", &FlourMakingTaskHandler::ActivateDummyObj)
      .Operation("ActivateDummyDropperIngredients", &FlourMakingTaskHandler::ActivateDummyDropperIngredients)
      .Operation("EnableDragObject", &FlourMakingTaskHandler::EnableDragObject)
      .Operation("AnimateDropper", &FlourMakingTaskHandler::AnimateDropper)
      .Operation("AnimateOut", &FlourMakingTaskHandler::AnimateOut)
      .Operation("DisableInnerMesh", &FlourMakingTaskHandler::DisableInnerMesh)
      .Operation("Passfunction", &FlourMakingTaskHandler::Passfunction)
      .Operation("DoFadeDo", &FlourMakingTaskHandler::DoFadeDo)
      .Operation("AnimatePizzaShovelIn", &FlourMakingTaskHandler::AnimatePizzaShovelIn)
      .Operation("MakeDoughToPlayerChild", &FlourMakingTaskHandler::MakeDoughToPlayerChild)
      .Operation("ResetCam", &FlourMakingTaskHandler::ResetCam)
      .Operation("ChangeCameraToOrtho", &FlourMakingTaskHandler::ChangeCameraToOrtho)
      .Operation("ChangeCamToPrespective", &FlourMakingTaskHandler::ChangeCamToPrespective)
      .Operation("SetInMidAction", &FlourMakingTaskHandler::SetInMidAction)
      .Operation("SetPlayerPos", &FlourMakingTaskHandler::SetPlayerPos)
      .Operation("SetPizzaTaskPref", &FlourMakingTaskHandler::SetPizzaTaskPref)
      .Operation("SetHint", &FlourMakingTaskHandler::SetHint)
      .Operation("HideHint", &FlourMakingTaskHandler::HideHint)
      .Operation("LevelCompleted", &FlourMakingTaskHandler::LevelCompleted)
      .Operation("LoadScene", &FlourMakingTaskHandler::LoadScene);
}

BC_REGISTER(FlourMakingTaskHandler)
