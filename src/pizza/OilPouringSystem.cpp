// OilPouringSystem: the oil's exit and the mixer buttons.
#include "pizza/OilPouringSystem.h"

#include "platform/core/Registrar.h"
#include "platform/tween/Tweens.h"

using namespace engine;

// Ends the oil's pour with its own tilt and then leads into the mixer by two button offers.
// ShowTutorial offers button 0; its click withdraws it, starts the grinder and, five seconds
// later, brings up button 1 through StopMixer. That second click withdraws button 1 and stops the
// mixer. Offer and Withdraw use one index for both the button and its hand.
void OilPouringSystem::StopPouring() {
  if (pouringParticle.Get()) EndPour(Vector3(-90, 0, 0));
  Invoke("ShowTutorial", 2);
}

// OnComplete fires as the exit move begins, not when it ends. The base's DeactivateBottle is not
// reached from here, so isPouring stays true and a later StartPouring returns at once.
void OilPouringSystem::MoveBottleOut() {
  tween::Move(GetTransform(), GetTransform().Position() + exitOffset, exitDuration).SetEase(Ease::Linear);
  OnComplete.Invoke();
}

// The caller passes the step that the click should run. Button and hand are checked separately, so
// a missing entry in one list does not hold back the other.
void OilPouringSystem::Offer(size_t index, void (OilPouringSystem::*onClick)()) {
  if (index < Mixbutton.size()) {
    if (Button* b = Mixbutton[index].Get()) {
      b->GetGameObject().SetActive(true);
      tween::ScaleUniform(b->GetTransform(), 1, 0.5f).SetEase(Ease::OutBack);
      // Earlier listeners go first, so a repeated offer still runs the step once per click.
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener(this, [this, onClick] { (this->*onClick)(); });
    }
  }
  if (index < tutorial.size()) {
    if (GameObject* hand = tutorial[index].Get()) {
      hand->SetActive(true);
      // The callback looks the hand up again through the Ref, because it runs a second later.
      const Ref<GameObject> ref(hand);
      tween::MoveY(hand->GetTransform(), 0, 1).SetEase(Ease::OutBack).OnComplete([ref] {
        if (GameObject* h = ref.Get()) {
          tween::LocalMoveX(h->GetTransform(), -11, 1.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        }
      });
    }
  }
}

void OilPouringSystem::Withdraw(size_t index) {
  GameObject* hand = index < tutorial.size() ? tutorial[index].Get() : nullptr;
  if (hand) {
    // The sideways sway from Offer loops without end and would go on during the move down.
    tween::KillTweensOf(&hand->GetTransform());
    const Ref<GameObject> ref(hand);
    tween::MoveY(hand->GetTransform(), -229, 0.5f).SetEase(Ease::InBack).OnComplete([ref] {
      if (GameObject* h = ref.Get()) h->SetActive(false);
    });
  }
  if (Button* b = index < Mixbutton.size() ? Mixbutton[index].Get() : nullptr) {
    const Ref<Button> button(b);
    const Ref<GameObject> handRef(hand);
    tween::ScaleUniform(b->GetTransform(), 0, 0.5f).SetEase(Ease::InBack).OnComplete([button, handRef] {
      // The button follows the pointer out: its state becomes the opposite of the pointer's.
      GameObject* h = handRef.Get();
      if (Button* bb = button.Get()) bb->GetGameObject().SetActive(!(h && h->ActiveSelf()));
    });
  }
}

void OilPouringSystem::ShowTutorial() { Offer(0, &OilPouringSystem::RotateMixer); }

void OilPouringSystem::RotateMixer() {
  Withdraw(0);
  if (MixerHandlerType* m = MixerHandler.Get()) m->StartGrinder();
  Invoke("StopMixer", 5);
}

void OilPouringSystem::StopMixer() { Offer(1, &OilPouringSystem::StopMachine); }

void OilPouringSystem::StopMachine() {
  Withdraw(1);
  if (MixerHandlerType* m = MixerHandler.Get()) m->StopMixer();
}

void OilPouringSystem::Reflect(TypeBuilder<OilPouringSystem>& t) {
  t.Field("MixerHandler", &OilPouringSystem::MixerHandler)
      .Field("Mixbutton", &OilPouringSystem::Mixbutton)
      .Field("tutorial", &OilPouringSystem::tutorial)
      .Field("moveDirection", &OilPouringSystem::moveDirection)
      .Field("duration", &OilPouringSystem::duration)
      .Operation("ShowTutorial", &OilPouringSystem::ShowTutorial)
      .Operation("RotateMixer", &OilPouringSystem::RotateMixer)
      .Operation("StopMixer", &OilPouringSystem::StopMixer)
      .Operation("StopMachine", &OilPouringSystem::StopMachine);
}

BC_REGISTER(OilPouringSystem)
