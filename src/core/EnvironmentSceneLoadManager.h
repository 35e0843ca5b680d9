// Brings a level's surroundings (the street around the shop) in on top of the level scene when it
// starts, behind the loading panel, and loads other scenes on request, additively or replacing.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ActivityManager.h"
#include "core/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/scene/SceneManager.h"

class EnvironmentSceneLoadManager : public engine::Behaviour {
  ENGINE_TYPE(EnvironmentSceneLoadManager, engine::Behaviour)

 public:
  static inline engine::Ref<EnvironmentSceneLoadManager> _Instance;
  std::string SceneName;
  engine::Ref<engine::GameObject> Loading;
  std::shared_ptr<engine::SceneLoadOperation> operation;
  engine::Ref<ActivityManager> activityManager;
  engine::Ref<GameManager> gameManager;

  static EnvironmentSceneLoadManager* Instance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Loads SceneName additively again (bound in scene data).
  void Init();
  void LoadScene(std::string str);
  void LoadSingleScene(std::string str);
  // Switches on the chosen level's activity; only once this manager's scene has started.
  void InitActivityManager();

  // Shows the panel, loads the scene, waits for it and for a game manager, hides the panel. A
  // scene added that is already loaded is not loaded a second time.
  engine::Routine Loader(std::string str, engine::LoadSceneMode mode);

  static void Reflect(engine::TypeBuilder<EnvironmentSceneLoadManager>& t);

 private:
  // Additive loads under way, by canonical scene name.
  std::vector<std::pair<std::string, std::shared_ptr<engine::SceneLoadOperation>>> additive_;
};
