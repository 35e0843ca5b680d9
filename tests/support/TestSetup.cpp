// Registers everything the game registers at start, so tests see the same types as the game.
#include "support/TestSetup.h"

#include "app/Registration.h"

namespace bctest {
void GlobalSetup() { bc::RegisterEverything(); }
}  // namespace bctest
