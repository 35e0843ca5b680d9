// The kitchen's hub: opens the burger station for each order taken (at most five a scene), keeps
// the order being cooked and the patty taken last, and lays that patty in the pan to fry.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "restaurant/OrderTaker.h"

class CookSponsor;
class CutletBaking;

class CookManager : public engine::Behaviour {
  ENGINE_TYPE(CookManager, engine::Behaviour)

 public:
  static CookManager* Instance();

  // Entry 0 is the burger station.
  std::vector<engine::Ref<CookSponsor>> SponsersofCooking;
  // The frying station's object (carries FryingMaker).
  engine::Ref<engine::GameObject> bakingTrigger;
  // The flip prompt (carries FlipMe), shown when the patty is half fried.
  engine::Ref<engine::GameObject> FlipTrigger;
  // Orders that opened the burger station; never decreases.
  int OrderIsGoinOn = 0;
  // The order being cooked (shared with the order queue).
  std::shared_ptr<OrderTaker> TakeTheOrder = std::make_shared<OrderTaker>();
  // The patty taken last from a patty stack: the one on its way to, or in, the pan.
  engine::Ref<CutletBaking> Baking;

  void Awake() override;

  // Opens the burger station for one more order; the sixth and later orders of a scene do not.
  void AllowCooking();
  void HandleState();
  void HandlingCookingActivation(bool state);
  // Lays Baking in the pan at `Position` and starts the first side.
  void StartItForBaking(engine::Transform* Position);
  engine::Routine Startbaking();

  // The burger station (entry 0), or null.
  CookSponsor* Station() const;

  static void Reflect(engine::TypeBuilder<CookManager>& t);

 private:
  static inline engine::Ref<CookManager> instance_;
};
