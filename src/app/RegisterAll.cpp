// The one list of module registrations; each module adds its line here.
#include "app/Registration.h"

#include "platform/input/Input.h"

namespace bc {

void RegisterEverything() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterInputSystem();
}

engine::RunHooks GameHooks() {
  engine::RunHooks hooks;
  return hooks;
}

}  // namespace bc
