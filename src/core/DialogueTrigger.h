// Starts one conversation (bound in scene data to a trigger zone, a button or a level event).
#pragma once

#include "core/Dialogues.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class DialogueTrigger : public engine::Behaviour {
  ENGINE_TYPE(DialogueTrigger, engine::Behaviour)

 public:
  bool isPlayer = false;
  Dialogues dialogues;

  void Start() override;
  void TriggerDialogue();

  static void Reflect(engine::TypeBuilder<DialogueTrigger>& t);
};
