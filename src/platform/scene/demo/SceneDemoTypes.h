// The sandbox scene's behaviours, made known to scene files by name.
#pragma once

namespace engine {

// Registers Spinner and Spawner (and the enum names they use). Called once at start by the program
// and by the test programs; calling it again does no harm.
void RegisterSceneDemoTypes();

}  // namespace engine
