// RollingPinHandler: rolling input, the dough's weight, the pin's exit and the ladle.
#include "pizza/RollingPinHandler.h"

#include <algorithm>

#include "pizza/SauceHandler.h"
#include "pizza/SoundsManager.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {

// Runs the rolling stage and the sauce stage after it. Mouse or touch movement shifts the pin
// along z while Fill raises the dough's blend weight; at maxValue AnimateOut sends the pin off,
// brings in the pan and enables the ladle. A call to DropSauce then tilts the ladle's zone, shows
// the sauce and hands over to SauceHandler. isDragging, IsFilled and the previous pointer heights
// carry the state from frame to frame, and this helper gives both hints their endless sideways
// sway.
void Bob(Transform& t) { tween::LocalMoveX(t, -20, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo); }

}  // namespace

void RollingPinHandler::Start() {
  // The rest position to which Update eases the pin while it is not dragged.
  initialPosition = GetTransform().Position();
  if (SkinnedMeshRenderer* d = doughMesh.Get()) d->SetBlendShapeWeight(0, 0);
}

void RollingPinHandler::OnPointerPressed() {
  isDragging = true;
  // Starts the difference at zero, so the pin does not jump on the first Roll.
  previousMouseY = Input::MousePosition().y;
}

// Mouse and touch each keep their own previous height, which is why it comes in by reference and
// is updated here.
void RollingPinHandler::Roll(float screenY, float& previousY) {
  Transform& t = GetTransform();
  Vector3 p = t.Position();
  // A move of 100 pixels shifts the pin by 0.1 units, and the result is held between MinZ and
  // MaxZ.
  p.z = std::clamp(p.z + (screenY - previousY) * 0.001f, MinZ, MaxZ);
  t.SetPosition(p);
  previousY = screenY;
  Fill();
}

// Counts rolling time, not distance: a fillSpeed of 20 and a maxValue of 100 would need five
// seconds of rolling. With the mouse, each dragged frame counts even if the pointer rests; with
// touch, only frames in the Moved phase do.
void RollingPinHandler::Fill() {
  blendValue += Time::DeltaTime() * fillSpeed;
  UpdateBlendShape(0, blendValue);
  if (blendValue < maxValue) return;
  if (Transform* hint = tutorialTxt.Get()) hint->GetGameObject().SetActive(false);
  IsNeeded = false;
  // Update makes no further Roll calls once this is set, so AnimateOut is scheduled a single time.
  IsFilled = true;
  Invoke("AnimateOut", 1);
}

void RollingPinHandler::Update() {
  if (Input::TouchCount() == 0) {
    // A filled pin must not be eased back here, since that would work against the exit tween in
    // AnimateOut.
    if (IsFilled) return;
    if (!isDragging) {
      Transform& t = GetTransform();
      // At 60 frames a second k is about 0.083, so the pin covers a twelfth of the remaining way
      // per frame. The clamp keeps a frame longer than 0.2 s from overshooting the rest position.
      const float k = std::clamp(Time::DeltaTime() * 5, 0.0f, 1.0f);
      t.SetPosition(t.Position() + (initialPosition - t.Position()) * k);
    } else {
      Roll(Input::MousePosition().y, previousMouseY);
    }
    return;
  }
  const Touch touch = Input::GetTouch(0);
  switch (touch.phase) {
    case TouchPhase::Began:
      // A touch has to begin on the pin to roll it; one that slides onto it later is ignored.
      if (IsTouchingObject(touch.position)) {
        isDragging = true;
        previousTouchY = touch.position.y;
      }
      break;
    case TouchPhase::Moved:
      if (isDragging && !IsFilled) Roll(touch.position.y, previousTouchY);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      isDragging = false;
      break;
    case TouchPhase::Stationary:
      break;
  }
}

void RollingPinHandler::UpdateBlendShape(int index, float value) {
  // The value that reaches maxValue is not written, so the mesh keeps the last weight below it.
  // Fill tests blendValue itself and still sees the end.
  if (value >= maxValue) return;
  if (SkinnedMeshRenderer* d = doughMesh.Get()) d->SetBlendShapeWeight(index, value);
}

bool RollingPinHandler::IsTouchingObject(const Vector2& touchPosition) const {
  const Camera* cam = Camera::Main();
  if (!cam) return false;
  auto hit = Physics::RaycastFromScreen(*cam, touchPosition);
  // Compares object identity, so a hit on a child's collider does not count as touching the pin.
  return hit && hit->collider && &hit->collider->GetGameObject() == &GetGameObject();
}

void RollingPinHandler::AnimateTutorial() {
  // Fill clears IsNeeded when the dough is done, after which the hint can no longer be brought up.
  if (!IsNeeded) return;
  if (Transform* hint = tutorialTxt.Get()) {
    hint->GetGameObject().SetActive(true);
    Bob(*hint);
  }
}

void RollingPinHandler::AnimateOut() {
  tween::MoveX(GetTransform(), 145.85f, 0.5f).SetEase(Ease::InBack).OnComplete([this] {
    SoundsManager::Cue(&SoundsManager::PlayPopOutSound);
    GameObject* pan = saucePan.Get();
    // Shared by both routes below: it runs after the pan has grown, or at once when there is no
    // pan, so the ladle is enabled either way.
    auto ladleIn = [this] {
      if (GameObject* zone = ladleDropzone.Get()) {
        zone->SetActive(true);
        tween::ScaleUniform(zone->GetTransform(), 1, 0.5f);
      }
      if (DragObject* ladle = LadledragObject.Get()) ladle->SetEnabled(true);
      if (Transform* hint = sauceTutorialText.Get()) {
        hint->GetGameObject().SetActive(true);
        Bob(*hint);
      }
    };
    if (!pan) {
      ladleIn();
      return;
    }
    pan->SetActive(true);
    tween::ScaleUniform(pan->GetTransform(), 1, 0.5f).SetEase(Ease::OutBack).OnComplete(ladleIn);
  });
}

void RollingPinHandler::DropSauce() { Invoke("AnimateDopezone", 1.5f); }

void RollingPinHandler::AnimateDopezone() {
  Tov::Dropper* zone = LadleDropObj.Get();
  if (!zone) return;
  const Quaternion q = zone->GetTransform().Rotation();
  // Sauce and ladleSauce change over in one callback after the tilt, so the sauce seems to leave
  // the ladle.
  tween::Rotate(zone->GetTransform(), Vector3(q.x, q.y, 90), 0.5f).OnComplete([this] {
    ActivateSauce();
    if (GameObject* s = ladleSauce.Get()) s->SetActive(false);
    if (SauceHandler* h = sauceHandler.Get()) h->ShowTutorial(-21, true);
  });
}

void RollingPinHandler::ActivateSauce() {
  GameObject* sauce = Sauce.Get();
  if (!sauce) return;
  // Scaled to zero before activation, so the sauce is not seen at full size for a moment.
  sauce->GetTransform().SetLocalScale(Vector3(0));
  sauce->SetActive(true);
  tween::Scale(sauce->GetTransform(), Vector3(1), 0.5f)
      .SetEase(Ease::OutBack)
      .OnPlay([] { SoundsManager::Cue(&SoundsManager::PlayKetchupSoud); })
      .OnComplete([this] {
        // The zone turns back and stops working only after the sauce has fully grown. If Sauce is
        // unset, neither happens.
        if (Tov::Dropper* zone = LadleDropObj.Get()) {
          tween::Rotate(zone->GetTransform(), Vector3(0, -24, 0), 0.5f);
          zone->SetEnabled(false);
        }
      });
}

// OutBack overshoots the target size and settles; AnimateBack uses InBack, which first moves the
// other way.
void RollingPinHandler::AnimateDough(float value) {
  if (SkinnedMeshRenderer* d = doughMesh.Get()) tween::ScaleUniform(d->GetTransform(), value, 0.5f).SetEase(Ease::OutBack);
}

// The int parameter allows whole-number scales only.
void RollingPinHandler::AnimateBack(int value) {
  if (SkinnedMeshRenderer* d = doughMesh.Get()) {
    tween::ScaleUniform(d->GetTransform(), static_cast<float>(value), 0.5f).SetEase(Ease::InBack);
  }
}

// Leaves the dough at whatever scale it has reached; nothing resets it.
void RollingPinHandler::KillDoughAnimation() {
  if (SkinnedMeshRenderer* d = doughMesh.Get()) tween::KillTweensOf(&d->GetTransform());
}

void RollingPinHandler::Reflect(TypeBuilder<RollingPinHandler>& t) {
  t.Field("MinZ", &RollingPinHandler::MinZ)
      .Field("MaxZ", &RollingPinHandler::MaxZ)
      .Field("doughMesh", &RollingPinHandler::doughMesh)
      .Field("blendValue", &RollingPinHandler::blendValue)
      .Field("fillSpeed", &RollingPinHandler::fillSpeed)
      .Field("maxValue", &RollingPinHandler::maxValue)
      .Field("saucePanInitPos", &RollingPinHandler::saucePanInitPos)
      .Field("ladleDropzone", &RollingPinHandler::ladleDropzone)
      .Field("saucePan", &RollingPinHandler::saucePan)
      .Field("LadledragObject", &RollingPinHandler::LadledragObject)
      .Field("LadleDropObj", &RollingPinHandler::LadleDropObj)
      .Field("Sauce", &RollingPinHandler::Sauce)
      .Field("ladleSauce", &RollingPinHandler::ladleSauce)
      .Field("ladleCollider", &RollingPinHandler::ladleCollider)
      .Field("sauceHandler", &RollingPinHandler::sauceHandler)
      .Field("tutorialTxt", &RollingPinHandler::tutorialTxt)
      .Field("sauceTutorialText", &RollingPinHandler::sauceTutorialText)
      .Field("IsNeeded", &RollingPinHandler::IsNeeded)
      .Operation("AnimateTutorial", &RollingPinHandler::AnimateTutorial)
      .Operation("AnimateOut", &RollingPinHandler::AnimateOut)
      .Operation("DropSauce", &RollingPinHandler::DropSauce)
      .Operation("AnimateDopezone", &RollingPinHandler::AnimateDopezone)
      .Operation("ActivateSauce", &RollingPinHandler::ActivateSauce)
      .Operation("AnimateDough", &RollingPinHandler::AnimateDough)
      .Operation("AnimateBack", &RollingPinHandler::AnimateBack)
      .Operation("KillDoughAnimation", &RollingPinHandler::KillDoughAnimation);
}

BC_REGISTER(RollingPinHandler)
