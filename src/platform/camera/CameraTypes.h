// Start-up registration of the camera module: its components and the enums scene data names.
#pragma once

namespace engine {

// Registers CameraBrain, VirtualCamera and ImpulseSource and the BlendStyle / CameraUpdateMethod
// names. Called once at start by the program and the test set-up (bc::RegisterEverything).
void RegisterCameraSystem();

}  // namespace engine
