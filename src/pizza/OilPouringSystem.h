// The oil bottle, the last container: it tilts away and leaves without hiding, and then brings up the
// mixer's Mix and Stop buttons, each with a pointing hand.
#pragma once

#include <vector>

#include "pizza/MixerHandler.h"
#include "pizza/PouringSystem.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

using MixerHandlerType = MixerHandler;

class OilPouringSystem : public PouringSystem {
  ENGINE_TYPE(OilPouringSystem, PouringSystem)

 public:
  engine::Ref<MixerHandlerType> MixerHandler;
  // [0] Mix, [1] Stop; a pointing hand for each.
  std::vector<engine::Ref<engine::Button>> Mixbutton;
  std::vector<engine::Ref<engine::GameObject>> tutorial;
  engine::Vector3 moveDirection{0, 0, 0};
  float duration = 1;

  void StopPouring() override;
  void MoveBottleOut() override;
  void ShowTutorial();
  void RotateMixer();
  void StopMixer();
  void StopMachine();

  static void Reflect(engine::TypeBuilder<OilPouringSystem>& t);

 private:
  void Offer(size_t index, void (OilPouringSystem::*onClick)());
  void Withdraw(size_t index);
};
