// Scene loading by name: replacing or additive, at the end of the frame or asynchronously with
// progress, plus the questions game code asks about loaded scenes. Reached through static calls.
#pragma once

#include "platform/core/Routine.h"
#include "platform/core/World.h"
#include "platform/core/WorldSystem.h"
#include "platform/scene/SceneLoader.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class LoadSceneMode {
  Single,    // every scene but the kept one is unloaded first; the new scene becomes active
  Additive,  // loaded beside the others; the active scene stays
};

// A scene load in flight. Progress rises over a few frames (file read, prefabs ready, switch); the
// operation is done once the scene's objects exist and have had Awake and OnEnable. A load that
// cannot happen (unknown scene, unreadable file, a strict load with problems) reports Failed() and is
// never done, so a routine waiting for it waits for good, as a loading screen should.
class SceneLoadOperation final : public AsyncOperation {
 public:
  bool IsDone() const override { return stage_ == Stage::Done; }
  float Progress() const override { return progress_; }
  bool Failed() const { return stage_ == Stage::Failed; }
  // The build list's spelling of the requested name (or the request itself when unknown).
  const std::string& SceneName() const { return name_; }
  LoadSceneMode Mode() const { return mode_; }
  // The loaded scene once done; invalid before.
  const Scene& LoadedScene() const { return scene_; }
  const LoadReport& Problems() const { return report_; }
  // While false the load stops at 0.9, ready, and switches on the first frame end after it is set.
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  bool AllowSceneActivation() const { return allowActivation_; }

 private:
  friend class SceneManager;
  enum class Stage { Requested, Parsed, Ready, Done, Failed };
  Stage stage_ = Stage::Requested;
  bool async_ = true;
  bool allowActivation_ = true;
  float progress_ = 0;
  std::string name_;
  int buildIndex_ = -1;
  std::filesystem::path file_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  Json doc_;
  LoadReport report_;
  Scene scene_;
};

// What a direct load (LoadSceneFromJson / LoadSceneFromFile) produced.
struct SceneLoadResult {
  bool ok = false;  // false for invalid JSON, and for a strict load with any problem
  Scene scene;
  std::vector<GameObject*> roots;
  LoadReport report;
};

// Loads a scene from text at once, beside the loaded ones or replacing them, exactly as a switch of the
// manager does (the first scene loaded becomes active): tools and tests. Not for use inside the hooks
// of objects it would unload.
SceneLoadResult LoadSceneFromJson(const std::string& text, const std::string& name, bool strict = false,
                                  LoadSceneMode mode = LoadSceneMode::Additive);
// The same from a file; the scene is named after the file.
SceneLoadResult LoadSceneFromFile(const std::filesystem::path& file, bool strict = false,
                                  LoadSceneMode mode = LoadSceneMode::Additive);

class SceneManager final : public WorldSystem {
 public:
  using LoadedListener = std::function<void(const Scene&, LoadSceneMode)>;

  // Loads a scene of the build list by name (any letter case) at the end of the current frame.
  // An unknown name logs an error and changes nothing. The operation is done after that frame end.
  static std::shared_ptr<SceneLoadOperation> LoadScene(const std::string& name,
                                                       LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<SceneLoadOperation> LoadScene(int buildIndex,
                                                       LoadSceneMode mode = LoadSceneMode::Single);
  // The same over several frames with rising progress: co_await WaitFor(*op) in a routine, keeping
  // the shared pointer alive while waiting.
  static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                            LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads a loaded scene (not the kept one) by name; its objects go at the end of the frame.
  static bool UnloadScene(const std::string& name);

  // Scenes as values; an invalid Scene (handle 0) when there is none. The kept scene is not counted.
  static Scene GetActiveScene();
  static bool SetActiveScene(const Scene& scene);
  static Scene GetSceneByName(const std::string& name);
  static Scene GetSceneAt(int index);
  static int SceneCount();
  static bool IsLoaded(const Scene& scene);

  // The build list.
  static int SceneCountInBuildSettings();
  static int BuildIndexOf(const std::string& name);
  static std::string SceneNameAt(int buildIndex);

  // Called after each load, once the scene's objects have had Awake and OnEnable (before any Start).
  // With an owner, the listener goes away by itself once the owner is destroyed.
  static uint64_t AddSceneLoadedListener(LoadedListener listener, Object* owner = nullptr);
  static void RemoveSceneLoadedListener(uint64_t id);

  // Tests: every load through the manager is strict, so any problem in a file fails it.
  static void SetStrict(bool strict);

  // Scene switches happen after every other system's frame-end work.
  int Order() const override { return 1000; }
  void OnFrameEnd() override;

 private:
  struct Listener {
    uint64_t id;
    LoadedListener fn;
    Ref<Object> owner;
    bool owned;
  };
  friend SceneLoadResult LoadSceneFromJson(const std::string&, const std::string&, bool, LoadSceneMode);
  friend SceneLoadResult LoadSceneFromFile(const std::filesystem::path&, bool, LoadSceneMode);
  static SceneManager& Instance();
  // The switch itself, shared by every way of loading: unload (replacing), build, notify.
  SceneLoadResult Switch(const Json& doc, const std::string& name, int buildIndex, const std::string& file,
                         LoadSceneMode mode, bool strict, LoadReport& report);
  std::shared_ptr<SceneLoadOperation> Request(const std::string& name, LoadSceneMode mode, bool async);
  void Advance(SceneLoadOperation& op);
  bool ReadFile(SceneLoadOperation& op);
  void PreparePrefabs(const Json& node);
  void Fail(SceneLoadOperation& op);
  void UnloadAllBut(World& world, int keep);

  std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
  std::vector<Listener> listeners_;
  uint64_t nextListener_ = 1;
  bool strict_ = false;
};

}  // namespace engine
