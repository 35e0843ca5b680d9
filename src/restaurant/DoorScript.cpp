// DoorScript: opening and closing.
#include "restaurant/DoorScript.h"

#include "core/UIManager.h"
#include "platform/core/Registrar.h"
#include "platform/tween/Tweens.h"

using namespace engine;

// Swings a door a quarter turn either way and shut again, keeping its trigger objects off in
// between. Check hides them at once and starts the opening swing. Closeback waits, turns the door
// back to zero and shows them only when that tween completes, so they stay quiet through the whole
// closing swing.
void DoorScript::Start() { StartCoroutine(LookUpLater()); }

Routine DoorScript::LookUpLater() {
  co_await WaitForSeconds(1.5f);
  UI = Ref<UIManager>(UIManager::Instance());
}

void DoorScript::Check(bool status) {
  for (const Ref<GameObject>& t : Triggers) {
    if (GameObject* g = t.Get()) g->SetActive(false);
  }
  tween::LocalRotate(GetTransform(), {0, status ? 90.0f : -90.0f, 0}, 0.5f);
}

Routine DoorScript::Closeback() {
  co_await WaitForSeconds(1.0f);
  // The tween's callback runs later, so it holds a Ref and tests it in case the door is gone by
  // then.
  Ref<DoorScript> self(this);
  tween::LocalRotate(GetTransform(), {0, 0, 0}, 0.5f).OnComplete([self] {
    if (DoorScript* d = self.Get()) {
      for (const Ref<GameObject>& t : d->Triggers) {
        if (GameObject* g = t.Get()) g->SetActive(true);
      }
    }
  });
}

// Registered in Reflect under the name Closeback: scene calls get a plain void method that starts
// the coroutine.
void DoorScript::StartCloseback() { StartCoroutine(Closeback()); }

void DoorScript::Reflect(TypeBuilder<DoorScript>& t) {
  t.Field("Triggers", &DoorScript::Triggers)
      .Operation("Check", &DoorScript::Check)
      .Operation("Closeback", &DoorScript::StartCloseback)
      .Operation("Test", &DoorScript::Test);
}

BC_REGISTER(DoorScript)
