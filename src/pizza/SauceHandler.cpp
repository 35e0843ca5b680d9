// SauceHandler: holding to spread, then the trays.
#include "pizza/SauceHandler.h"

#include "pizza/FlourMakingTaskHandler.h"
#include "pizza/SoundsManager.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"

using namespace engine;

// Grows the sauce's blend shape while a press is held, then clears the ladle and bowl and brings
// in the trays. Update polls input, adds to blendValue and sets IsFilled; its next run sees the
// flag and starts the exit, and IsCompleted keeps it from starting twice. AnimateOut hands on to
// the transition and the trays through Invoke, which takes method names as strings, so a renamed
// method needs its string changed too.
void SauceHandler::Start() {
  if (SkinnedMeshRenderer* s = sauceMesh.Get()) s->SetBlendShapeWeight(0, 0);
}

void SauceHandler::Update() {
  HandleInput();
  if (OnTouch) {
    // The amount adds up over separate presses, since letting go does not reset it. With the
    // default speed of 20 and total of 100, about five seconds of holding fills the dough.
    blendValue += Time::DeltaTime() * speed;
    UpdateBlendShape(0, blendValue);
  }
  // This reads the flag as the previous frame left it, because it is recomputed further down. A
  // frame that ends at 100.2 of 100 sets it, and the next frame stops the spreading and starts the
  // exit.
  if (IsFilled) {
    OnTouch = false;
    if (!IsCompleted) {
      IsCompleted = true;
      ShowTutorial(-255, false);
      AnimateOut();
    }
  }
  IsFilled = blendValue > totalBlendvalue;
  if (Animator* a = animator.Get()) a->SetBool("IsSpreading", OnTouch);
}

void SauceHandler::HandleInput() {
  if (Input::TouchCount() > 0) {
    const Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
      StartTouch();
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      EndTouch();
    }
  }
  if (Input::GetMouseButtonDown(0)) {
    StartTouch();
  } else if (Input::GetMouseButtonUp(0)) {
    EndTouch();
  }
}

void SauceHandler::StartTouch() {
  OnTouch = true;
  // A press after the sauce is full makes no sound, and Update clears its OnTouch again in the
  // same frame.
  if (!IsFilled) SoundsManager::Cue(&SoundsManager::PlaySauceExpandSound);
}

void SauceHandler::EndTouch() {
  OnTouch = false;
  SoundsManager::Cue(&SoundsManager::StopDesireSoud);
}

void SauceHandler::UpdateBlendShape(int index, float value) {
  // Values at or past the total are dropped, not clamped, so the mesh keeps its last smaller
  // weight: 99.8 followed by 100.1 stays at 99.8.
  if (value >= totalBlendvalue) return;
  if (SkinnedMeshRenderer* s = sauceMesh.Get()) s->SetBlendShapeWeight(index, value);
}

void SauceHandler::ShowTutorial(float value, bool state) {
  Transform* hint = tutorialText.Get();
  if (!hint) return;
  hint->GetGameObject().SetActive(state);
  tween::MoveY(*hint, value, 0.5f).SetEase(Ease::OutBack);
}

void SauceHandler::AnimateOut() {
  if (Transform* ladle = ladleTransform.Get()) {
    ladle->SetRotation(Quaternion(1, 0, 0, 0));
    tween::MoveX(*ladle, 147, 1).SetEase(Ease::InBack);
  }
  Transform* bowl = bowlTransform.Get();
  // Both delays count from the end of the bowl's one-second slide, so the transition shows at
  // about 1.5 seconds and the trays at 2.5. Without a bowl there is no tween to wait for, and the
  // same steps are scheduled at once so the task still moves on.
  auto next = [this] {
    Invoke("ActivateTransition", 0.5f);
    Invoke("ActivateIngredientsTray", 1.5f);
  };
  if (!bowl) {
    next();
    return;
  }
  tween::MoveX(*bowl, 142, 1).SetEase(Ease::InBack).OnComplete(next);
}

void SauceHandler::ActivateTransition() {
  if (GameObject* g = InTransition.Get()) g->SetActive(true);
}

void SauceHandler::ActivateIngredientsTray() {
  for (size_t i = 0; i < Tray.size() && i < 2; ++i) {
    GameObject* tray = Tray[i].Get();
    if (!tray) continue;
    tray->SetActive(true);
    Tween grow = tween::ScaleUniform(tray->GetTransform(), 1.364249f, 1).SetEase(Ease::OutBack);
    // Only the tray in slot 0 carries the callback, so dragging is enabled once, after that tray
    // has grown to full size. An empty slot 0 is skipped before this point, so that slot must be
    // filled for the topping stage to open up.
    if (i == 0) {
      grow.OnComplete([this] {
        if (FlourMakingTaskHandler* task = dragAndDropData.Get()) {
          task->EnableDragObject();
          task->ActivateDummyDropperIngredients(0);
        }
      });
    }
  }
}

void SauceHandler::Reflect(TypeBuilder<SauceHandler>& t) {
  t.Field("animator", &SauceHandler::animator)
      .Field("sauceMesh", &SauceHandler::sauceMesh)
      .Field("totalBlendvalue", &SauceHandler::totalBlendvalue)
      .Field("speed", &SauceHandler::speed)
      .Field("OnTouch", &SauceHandler::OnTouch)
      .Field("IsFilled", &SauceHandler::IsFilled)
      .Field("blendValue", &SauceHandler::blendValue)
      .Field("IsCompleted", &SauceHandler::IsCompleted)
      .Field("dragAndDropData", &SauceHandler::dragAndDropData)
      .Field("tutorialText", &SauceHandler::tutorialText)
      .Field("ladleTransform", &SauceHandler::ladleTransform)
      .Field("bowlTransform", &SauceHandler::bowlTransform)
      .Field("InTransition", &SauceHandler::InTransition)
      .Field("Tray", &SauceHandler::Tray)
      .Field("TrayInitPos", &SauceHandler::TrayInitPos)
      .Operation("StartTouch", &SauceHandler::StartTouch)
      .Operation("EndTouch", &SauceHandler::EndTouch)
      .Operation("AnimateOut", &SauceHandler::AnimateOut)
      .Operation("ActivateTransition", &SauceHandler::ActivateTransition)
      .Operation("ActivateIngredientsTray", &SauceHandler::ActivateIngredientsTray);
}

BC_REGISTER(SauceHandler)
