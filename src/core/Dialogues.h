// One conversation: the speaker, its lines in order, the camera framing the speaker and the blends
// in and out, and the event fired at the end.
#pragma once

#include <vector>

#include "core/Dialogue.h"
#include "platform/camera/CameraBlendDefinition.h"
#include "platform/camera/VirtualCamera.h"

class HumanoidBehavior;

struct Dialogues {
  ENGINE_RECORD(Dialogues)
  engine::Ref<HumanoidBehavior> Human;
  bool AtEndDefaultState = true;
  std::vector<Dialogue> dialogue;
  engine::SceneEvent DialogueEndEvent;
  engine::Ref<engine::VirtualCamera> Focus;
  float FiledOfview = 22;
  engine::CameraBlendDefinition BlendModeStart;  // ease-in-out, 2 s
  engine::CameraBlendDefinition BlendModeEnd;
  static void Reflect(engine::TypeBuilder<Dialogues>& t);
};
