// PouringSystem: the container's arrive, tilt, pour, tilt back and leave.
#include "pizza/PouringSystem.h"

#include "pizza/FlourMakingTaskHandler.h"
#include "pizza/SoundsManager.h"
#include "platform/core/Registrar.h"
#include "platform/tween/Tweens.h"

using namespace engine;

// Takes one container through a chain of timed steps, each started by the tween callback or timer
// of the one before. Start slides it in and enables dragging; there the chain pauses until
// StartRotation is called from outside. Then it tilts, pours for pourDuration, tilts back, moves
// out and is hidden. Subclasses change the chain by overriding its virtual steps. isPouring is set
// as the pour starts and cleared in DeactivateBottle, which keeps a pour from starting twice.
void PouringSystem::Start() {
  if (ParticleSystem* p = pouringParticle.Get()) p->Stop();
  originalPosition = GetTransform().Position();
  tween::LocalMove(GetTransform(), indirection, InDuration).SetEase(Ease::OutCubic).OnComplete([this] {
    // Dragging is enabled after the slide-in, so that a drag and the tween do not both set the
    // position.
    if (DragObject* d = dragObject.Get()) d->SetEnabled(true);
    SoundsManager::Cue(&SoundsManager::PlayPopInSound);
    if (ParticleSystem* p = dustParticle.Get()) p->Play();
    OnStart.Invoke();
  });
}

void PouringSystem::StartRotation() { Invoke("Rotate", 0.5f); }

void PouringSystem::Rotate() {
  tween::LocalRotate(GetTransform(), rotateDirection, 0.5f)
      .OnPlay([this] {
        // The drop zone is switched off as the tilt begins, not when it ends.
        if (Tov::Dropper* z = dropper.Get()) z->SetEnabled(false);
      })
      .OnComplete([this] {
        if (IsSalt) Rotatebottle();
        StartPouring();
      });
}

// Swings towards a z angle of 115 and back, half a second each way, with no end of its own.
void PouringSystem::Rotatebottle() {
  const Quaternion q = GetTransform().Rotation();
  tween::LocalRotate(GetTransform(), Vector3(q.x, q.y, 115), 0.5f).SetLoops(-1, LoopType::Yoyo);
}

void PouringSystem::StartPouring() {
  // A second call during the pour would schedule a second StopPouring.
  if (isPouring) return;
  isPouring = true;
  if (ParticleSystem* p = pouringParticle.Get()) {
    p->Play();
    if (ParticleSystem* progress = progressParticle.Get()) progress->Play();
  }
  if (SoundsManager* s = SoundsManager::instance.Get()) s->PlayDesireSoud(pourSound);
  // StopPouring is registered as a pointer to a virtual member, so the timer reaches a subclass's
  // override.
  Invoke("StopPouring", pourDuration);
}

void PouringSystem::EndPour(const Vector3& euler) {
  if (ParticleSystem* p = pouringParticle.Get()) p->Stop();
  if (ParticleSystem* p = progressParticle.Get()) p->Stop();
  SoundsManager::Cue(&SoundsManager::StopDesireSoud);
  // The exit waits for the tilt to finish, so the container leaves in its final pose.
  tween::LocalRotate(GetTransform(), euler, 0.5f).OnComplete([this] {
    MoveBottleOut();
    SoundsManager::Cue(&SoundsManager::PlayPopOutSound);
  });
}

void PouringSystem::StopPouring() {
  // Without a pouring particle system the chain ends here: no tilt back and no exit.
  if (!pouringParticle.Get()) return;
  EndPour(Vector3(0));
}

void PouringSystem::MoveBottleOut() {
  // The target is relative to where the container now stands; the default offset lifts it by 5
  // units in one second.
  tween::Move(GetTransform(), GetTransform().Position() + exitOffset, exitDuration)
      .SetEase(Ease::Linear)
      .OnComplete([this] { DeactivateBottle(); });
}

void PouringSystem::DeactivateBottle() {
  GetGameObject().SetActive(false);
  // Listeners find the container already hidden, while isPouring is cleared only after this call.
  OnComplete.Invoke();
  isPouring = false;
}

void PouringSystem::Reflect(TypeBuilder<PouringSystem>& t) {
  t.Field("pouringParticle", &PouringSystem::pouringParticle)
      .Field("dustParticle", &PouringSystem::dustParticle)
      .Field("progressParticle", &PouringSystem::progressParticle)
      .Field("flourMakingTaskHandler", &PouringSystem::flourMakingTaskHandler)
      .Field("dragObject", &PouringSystem::dragObject)
      .Field("pourDuration", &PouringSystem::pourDuration)
      .Field("exitDuration", &PouringSystem::exitDuration)
      .Field("InDuration", &PouringSystem::InDuration)
      .Field("exitOffset", &PouringSystem::exitOffset)
      .Field("isPouring", &PouringSystem::isPouring)
      .Field("IsSalt", &PouringSystem::IsSalt)
      .Field("rotateDirection", &PouringSystem::rotateDirection)
      .Field("indirection", &PouringSystem::indirection)
      .Field("pourSound", &PouringSystem::pourSound)
      .Field("dropper", &PouringSystem::dropper)
      .Field("OnStart", &PouringSystem::OnStart)
      .Field("OnComplete", &PouringSystem::OnComplete)
      .Operation("StartPouring", &PouringSystem::StartPouring)
      .Operation("StopPouring", &PouringSystem::StopPouring)
      .Operation("MoveBottleOut", &PouringSystem::MoveBottleOut)
      .Operation("DeactivateBottle", &PouringSystem::DeactivateBottle)
      .Operation("StartRotation", &PouringSystem::StartRotation)
      .Operation("Rotate", &PouringSystem::Rotate)
      .Operation("Rotatebottle", &PouringSystem::Rotatebottle);
}

BC_REGISTER(PouringSystem)
