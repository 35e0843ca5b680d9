// Someone out for a walk: sends its AIController from stop to stop, round and round, pausing a
// moment at each one.
#pragma once

#include <vector>

#include "core/AIController.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class PasserBy : public engine::Behaviour {
  ENGINE_TYPE(PasserBy, engine::Behaviour)

 public:
  std::vector<engine::Ref<engine::Transform>> Stops;
  int FirstStop = 0;
  float Wait = 1.5f;  // seconds at each stop
  engine::Ref<AIController> Walker;

  void Start() override;
  void Update() override;
  int CurrentStop() const { return stop_; }

  static void Reflect(engine::TypeBuilder<PasserBy>& t);

 private:
  int stop_ = 0;
  float waited_ = 0;
};
