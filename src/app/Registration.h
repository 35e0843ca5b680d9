// Registration of every engine module and game type, and the game's run hooks. The program and
// the test set-up both call RegisterEverything, so tests see the same types as the game.
#pragma once

#include "platform/app/Runner.h"

namespace bc {
void RegisterEverything();
engine::RunHooks GameHooks();
}  // namespace bc
