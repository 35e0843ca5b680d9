// Sandbox demo: a trigger zone whose renderer (its own or a child's) shows one colour while anything
// is inside it and another when it is empty.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace engine {

class TriggerColorZone : public Behaviour {
  ENGINE_TYPE(TriggerColorZone, Behaviour)

 public:
  Color emptyColor{0.3f, 0.6f, 1.0f, 0.35f};
  Color occupiedColor{1.0f, 0.45f, 0.2f, 0.55f};
  int Inside() const { return inside_; }

  void Start() override { Apply(); }
  void OnTriggerEnter(Collider&) override {
    ++inside_;
    Apply();
  }
  void OnTriggerExit(Collider&) override {
    if (inside_ > 0) --inside_;
    Apply();
  }

  static void Reflect(TypeBuilder<TriggerColorZone>& t) {
    t.Field("emptyColor", &TriggerColorZone::emptyColor).Field("occupiedColor", &TriggerColorZone::occupiedColor);
  }

 private:
  void Apply();
  int inside_ = 0;
};

// Sandbox demo: pressing the object with the pointer makes it jump and change colour.
class ClickBouncer : public Behaviour {
  ENGINE_TYPE(ClickBouncer, Behaviour)

 public:
  Vector3 jump{0, 4, 0};
  int Presses() const { return presses_; }
  void OnPointerPressed() override;
  void OnPointerReleased() override {}

  static void Reflect(TypeBuilder<ClickBouncer>& t) { t.Field("jump", &ClickBouncer::jump); }

 private:
  int presses_ = 0;
};

}  // namespace engine
