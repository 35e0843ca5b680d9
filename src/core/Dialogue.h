// One line of a conversation: its text, an action the speaker starts with it, and its events.
#pragma once

#include <string>

#include "platform/core/Reflection.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneEvent.h"

class ActionTrigger;

struct Dialogue {
  ENGINE_RECORD(Dialogue)
  std::string sentences;
  engine::Ref<ActionTrigger> Actions;
  engine::SceneEvent TriggerEvents;
  static void Reflect(engine::TypeBuilder<Dialogue>& t);
};
