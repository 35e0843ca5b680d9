// The day-complete window's line "Played in relaxed mode": shown when relaxed mode was on at any
// moment of this play of the day, so a summary never passes a relaxed day off as a timed one.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

class RelaxedDayNote : public engine::Behaviour {
  ENGINE_TYPE(RelaxedDayNote, engine::Behaviour)

 public:
  engine::Ref<engine::GameObject> Note;

  void Start() override;
  void Update() override;
  bool PlayedRelaxed() const { return relaxed_; }

  static void Reflect(engine::TypeBuilder<RelaxedDayNote>& t);

 private:
  bool relaxed_ = false;
};
