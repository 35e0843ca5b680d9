// EnvironmentSceneLoadManager: the additive load of the level's surroundings.
#include "core/EnvironmentSceneLoadManager.h"

#include "platform/core/ClassInstance.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/SceneCatalog.h"

#include <algorithm>

using namespace engine;

// Loads scenes by coroutine behind a loading panel and keeps one instance reachable from other
// code. Start, Init, LoadScene and LoadSingleScene all end in Loader, differing only in scene name
// and mode. Loader shares the list of additive loads between its running copies, so a repeated
// request joins the load under way. The panel goes down once the load is done and a GameManager
// can be found.
EnvironmentSceneLoadManager* EnvironmentSceneLoadManager::Instance() { return FindClassInstance(_Instance); }

void EnvironmentSceneLoadManager::Awake() {
  if (!_Instance.Get()) _Instance = Ref<EnvironmentSceneLoadManager>(this);
}

void EnvironmentSceneLoadManager::OnDestroy() {
  // Only the holder empties the slot, so destroying a duplicate leaves the registered manager in
  // place.
  if (_Instance.Get() == this) _Instance = Ref<EnvironmentSceneLoadManager>();
}

void EnvironmentSceneLoadManager::Start() {
  // Replaces whatever scene data put in the field; InitActivityManager relies on it.
  activityManager = Ref<ActivityManager>(ActivityManager::Instance());
  StartCoroutine(Loader(SceneName, LoadSceneMode::Additive));
}

void EnvironmentSceneLoadManager::Init() { StartCoroutine(Loader(SceneName, LoadSceneMode::Additive)); }

void EnvironmentSceneLoadManager::LoadScene(std::string str) {
  StartCoroutine(Loader(std::move(str), LoadSceneMode::Additive));
}

void EnvironmentSceneLoadManager::LoadSingleScene(std::string str) {
  StartCoroutine(Loader(std::move(str), LoadSceneMode::Single));
}

void EnvironmentSceneLoadManager::InitActivityManager() {
  if (ActivityManager* a = activityManager.Get()) a->Init();
}

Routine EnvironmentSceneLoadManager::Loader(std::string str, LoadSceneMode mode) {
  Time::SetTimeScale(1);
  if (GameObject* panel = Loading.Get()) panel->SetActive(true);
  // Stays null when the scene is already loaded; the first wait is then skipped and only the one
  // for a game manager remains.
  std::shared_ptr<SceneLoadOperation> op;
  const std::string key = SceneCatalog::CanonicalName(str);
  // Finished loads must go first: a leftover entry would pass for a pending one, and a scene
  // unloaded since could not be loaded again.
  additive_.erase(std::remove_if(additive_.begin(), additive_.end(), [](const auto& e) { return e.second->IsDone(); }),
                  additive_.end());
  auto pending = std::find_if(additive_.begin(), additive_.end(), [&](const auto& e) { return e.first == key; });
  if (mode == LoadSceneMode::Additive && !key.empty() && pending != additive_.end()) {
    op = pending->second;  // asked again while it loads: wait for that load
  } else if (mode == LoadSceneMode::Additive && SceneManager::GetSceneByName(str).IsValid()) {
    // Twice the same street would stand in one place twice.
    Log::Warning("EnvironmentSceneLoadManager: '" + str + "' is loaded already");
  } else {
    // Single mode comes here every time, even for a scene that is loaded. An additive load with an
    // empty canonical name is started but not listed, so later requests cannot join it.
    op = SceneManager::LoadSceneAsync(str, mode);
    operation = op;
    if (mode == LoadSceneMode::Additive && !key.empty()) additive_.emplace_back(key, op);
  }
  // A name the build does not hold never finishes: the panel stays up.
  while (op && !op->IsDone()) co_await NextFrame();
  while (!World::Current().FindObjectOfType<GameManager>()) co_await NextFrame();
  // The panel is fetched again because it may have been destroyed during the waits.
  if (GameObject* panel = Loading.Get()) panel->SetActive(false);
}

void EnvironmentSceneLoadManager::Reflect(TypeBuilder<EnvironmentSceneLoadManager>& t) {
  t.Field("SceneName", &EnvironmentSceneLoadManager::SceneName)
      .Field("Loading", &EnvironmentSceneLoadManager::Loading)
      .Field("activityManager", &EnvironmentSceneLoadManager::activityManager)
      .Field("gameManager", &EnvironmentSceneLoadManager::gameManager)
      .Operation("Init", &EnvironmentSceneLoadManager::Init)
      .Operation("LoadScene", &EnvironmentSceneLoadManager::LoadScene)
      .Operation("LoadSingleScene", &EnvironmentSceneLoadManager::LoadSingleScene)
      .Operation("InitActivityManager", &EnvironmentSceneLoadManager::InitActivityManager);
}

BC_REGISTER(EnvironmentSceneLoadManager)
