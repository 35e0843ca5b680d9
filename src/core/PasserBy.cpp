/*
 * Start sends the walker to its first stop; Update then counts the wait only on frames when the
 * walker has arrived, and moves stop_ on, wrapping to 0 after the last stop.
 */
#include "core/PasserBy.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

void PasserBy::Start() {
  if (!Walker.Get()) Walker = Ref<AIController>(GetComponent<AIController>());
  if (Stops.empty() || !Walker.Get()) return;
  // Adding the size turns a negative remainder into a valid index: with 4 stops, -1 gives 3 and 5
  // gives 1.
  stop_ = ((FirstStop % static_cast<int>(Stops.size())) + static_cast<int>(Stops.size())) % static_cast<int>(Stops.size());
  Walker->SetTarget(Stops[static_cast<size_t>(stop_)].Get());
}

void PasserBy::Update() {
  AIController* ai = Walker.Get();
  if (!ai || Stops.empty() || !ai->target.Get() || !ai->ReachDestination()) return;
  waited_ += Time::DeltaTime();
  if (waited_ < Wait) return;
  waited_ = 0;
  stop_ = (stop_ + 1) % static_cast<int>(Stops.size());
  ai->SetTarget(Stops[static_cast<size_t>(stop_)].Get());
}

void PasserBy::Reflect(TypeBuilder<PasserBy>& t) {
  t.Field("Stops", &PasserBy::Stops).Field("FirstStop", &PasserBy::FirstStop).Field("Wait", &PasserBy::Wait).Field("Walker", &PasserBy::Walker);
}

BC_REGISTER(PasserBy)
