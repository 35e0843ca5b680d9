// The sandbox's trigger demo: a zone whose renderer (its own or a child's) shows one colour while anything
// is inside it and another when it is empty.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace sandbox {

class TriggerColorZone : public engine::Behaviour {
  ENGINE_TYPE(TriggerColorZone, engine::Behaviour)

 public:
  engine::Color emptyColor{0.3f, 0.6f, 1.0f, 0.35f};
  engine::Color occupiedColor{1.0f, 0.45f, 0.2f, 0.55f};
  int Inside() const { return inside_; }

  void Start() override { Apply(); }
  void OnTriggerEnter(engine::Collider&) override {
    ++inside_;
    Apply();
  }
  void OnTriggerExit(engine::Collider&) override {
    if (inside_ > 0) --inside_;
    Apply();
  }

  static void Reflect(engine::TypeBuilder<TriggerColorZone>& t) {
    t.Field("emptyColor", &TriggerColorZone::emptyColor).Field("occupiedColor", &TriggerColorZone::occupiedColor);
  }

 private:
  void Apply();
  int inside_ = 0;
};

}  // namespace sandbox
