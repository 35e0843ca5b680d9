// loading: the asynchronous scene switch behind the loading panel.
#include "shell/loading.h"

#include "platform/core/ClassInstance.h"
#include "platform/core/Registrar.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

loading* loading::instance() { return FindClassInstance(_instance); }

void loading::Load(std::string ActivityName) { StartCoroutine(Loader(std::move(ActivityName))); }

Routine loading::Loader(std::string name) {
  return Finish(SceneManager::LoadSceneAsync(name, LoadSceneMode::Single));
}

Routine loading::Finish(std::shared_ptr<SceneLoadOperation> op) {
  op->SetAllowSceneActivation(true);
  if (GameObject* panel = Loading.Get()) panel->SetActive(true);
  // A scene the build does not hold never finishes: the panel stays up, as on a device.
  while (!op->IsDone()) co_await NextFrame();
}

void loading::Reflect(TypeBuilder<loading>& t) {
  t.Field("Loading", &loading::Loading).Operation("Load", &loading::Load);
}

BC_REGISTER(loading)
