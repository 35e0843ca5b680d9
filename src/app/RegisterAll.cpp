// The one list of module registrations; each module adds its line here.
#include "app/Registration.h"

#include "platform/audio/Audio.h"
#include "platform/camera/CameraTypes.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/demo/SceneDemoTypes.h"
#include "platform/tween/TweenTypes.h"

namespace bc {

void RegisterEverything() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterInputSystem();
  engine::RegisterPhysics();
  engine::RegisterAudio();
  engine::RegisterSceneDemoTypes();
  engine::RegisterTweenTypes();
  engine::RegisterCameraSystem();
}

engine::RunHooks GameHooks() {
  engine::RunHooks hooks;
  hooks.onWorldCreated = [](engine::World&, const engine::RunOptions& options) {
    engine::Physics::SetDebugDrawEnabled(options.physicsDebug);
  };
  // The first scene switches in at the end of the first frame; no name means build index 0.
  hooks.startScene = [](engine::World&, const std::string& scene) {
    auto op = scene.empty() ? engine::SceneManager::LoadScene(0) : engine::SceneManager::LoadScene(scene);
    return !op->Failed();
  };
  return hooks;
}

}  // namespace bc
