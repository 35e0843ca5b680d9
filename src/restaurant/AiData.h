// One customer template of the shop: the draw value that picks it, where the customer appears and
// under which node, and the template copied for it.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

class AiData {
  ENGINE_RECORD(AiData)

 public:
  // 0 or 1: the value of the draw that selects this template.
  int GenderNumber = 0;
  engine::Ref<engine::Transform> Ai_SpawnPos;
  engine::Ref<engine::GameObject> AiGender;
  engine::Ref<engine::Transform> ParentPos;

  static void Reflect(engine::TypeBuilder<AiData>& t) {
    t.Field("GenderNumber", &AiData::GenderNumber)
        .Field("Ai_SpawnPos", &AiData::Ai_SpawnPos)
        .Field("AiGender", &AiData::AiGender)
        .Field("ParentPos", &AiData::ParentPos);
  }
};
