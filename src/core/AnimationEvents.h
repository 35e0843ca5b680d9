// One named animation event and what it fires.
#pragma once

#include <string>

#include "platform/core/Reflection.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneEvent.h"

struct AnimationEvents {
  ENGINE_RECORD(AnimationEvents)
  std::string EventCallBack;
  engine::SceneEvent OnEventCallBack;
  static void Reflect(engine::TypeBuilder<AnimationEvents>& t);
};
