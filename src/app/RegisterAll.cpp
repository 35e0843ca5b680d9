// The one list of module registrations; each module adds its line here.
#include "app/Registration.h"

#include "platform/input/Input.h"
#include "platform/tween/TweenTypes.h"

namespace bc {

void RegisterEverything() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterInputSystem();
  engine::RegisterTweenTypes();
}

engine::RunHooks GameHooks() {
  engine::RunHooks hooks;
  return hooks;
}

}  // namespace bc
