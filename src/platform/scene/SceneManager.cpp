// Scene switching at the end of the frame, asynchronous loads in stages, and scene queries.
#include "platform/scene/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/files/PersistentData.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneCatalog.h"

#include <algorithm>

namespace engine {
namespace {

// Progress moves in fixed steps as stages finish and is not measured: 0.5 once the file is parsed,
// 0.9 once the prefab templates have been asked for, then 1 after the switch.
constexpr float kProgressParsed = 0.5f;
constexpr float kProgressReady = 0.9f;

}  // namespace

// Looked up from the current world on every call, so pending loads, listeners and the strict flag
// belong to that world's manager.
SceneManager& SceneManager::Instance() { return World::Current().GetSystem<SceneManager>(); }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  return Instance().Request(name, mode, false);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  const std::string name = SceneCatalog::SceneNameAt(buildIndex);
  if (name.empty()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it is not in the build list");
    // The operation is handed back already Failed and never enters pending_, so the caller gets a
    // usable pointer instead of null. Index 7 would be named "#7".
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = "#" + std::to_string(buildIndex);
    op->stage_ = SceneLoadOperation::Stage::Failed;
    return op;
  }
  return Instance().Request(name, mode, false);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                                 LoadSceneMode mode) {
  return Instance().Request(name, mode, true);
}

// Only queues the load; no file is touched before OnFrameEnd. Immediate and asynchronous loads
// share the one queue and differ only in async_, which makes Advance stop between stages.
std::shared_ptr<SceneLoadOperation> SceneManager::Request(const std::string& name, LoadSceneMode mode,
                                                          bool async) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->mode_ = mode;
  op->async_ = async;
  op->buildIndex_ = SceneCatalog::BuildIndexOf(name);
  if (op->buildIndex_ < 0) {
    op->name_ = name;
    op->stage_ = SceneLoadOperation::Stage::Failed;
    op->report_.problems.push_back("Scene '" + name +
                                   "' couldn't be loaded because it is not in the build list");
    Log::Error(op->report_.problems.back());
    return op;
  }
  // Taking the name back from the index replaces the caller's letter case with the build list's
  // spelling, which the file lookup and the header check then use.
  op->name_ = SceneCatalog::SceneNameAt(op->buildIndex_);
  pending_.push_back(op);
  return op;
}

// Advances the queued loads in the order they were requested. If two Single loads A and B both
// switch at the same frame end, A is fully built and then unloaded again by B.
void SceneManager::OnFrameEnd() {
  // Loads asked for by the hooks of a scene loaded here wait for the next frame end.
  std::vector<std::shared_ptr<SceneLoadOperation>> ops = pending_;
  // A switch can reach LoadScene, which pushes onto pending_; walking the copy keeps the iteration
  // valid.
  for (const auto& op : ops) Advance(*op);
  // Loads between stages, loads held at Ready and requests added during the loop are neither done
  // nor failed, so they stay queued.
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                [](const auto& op) { return op->IsDone() || op->Failed(); }),
                 pending_.end());
}

// Frees the parsed document, since a caller may hold the operation for long; the report and the
// name stay readable.
void SceneManager::Fail(SceneLoadOperation& op) {
  op.stage_ = SceneLoadOperation::Stage::Failed;
  op.doc_ = Json();
}

bool SceneManager::ReadFile(SceneLoadOperation& op) {
  op.file_ = SceneCatalog::FindSceneFile(op.name_);
  std::string text;
  if (op.file_.empty() || !PersistentData::ReadFile(op.file_.string(), text)) {
    op.report_.problems.push_back("scenes/" + op.name_ + ".scene: cannot read the scene file");
    Log::Error(op.report_.problems.back());
    return false;
  }
  return ParseSceneJson(text, SceneCatalog::Label(op.file_), op.doc_, op.report_);
}

// Searches the whole document, so it finds instances among roots and children as well as
// {"prefab": ...} references inside fields.
void SceneManager::PreparePrefabs(const Json& node) {
  // Templates are made one frame ahead of the switch; their problems reach the load's report then.
  if (node.is_object()) {
    if (auto it = node.find("prefab"); it != node.end() && it->is_string()) {
      std::string error;
      Prefabs::Get(it->get<std::string>(), error, nullptr);
    }
  }
  // Iterating a JSON object yields its values, so one loop serves arrays and objects; strings and
  // numbers end the recursion.
  if (node.is_structured()) {
    for (const Json& child : node) PreparePrefabs(child);
  }
}

// The stages are separate ifs so that an immediate load falls through all of them in one call. An
// asynchronous one returns after each of the first two, so it needs at least three frame ends:
// 0.5, 0.9, then 1.
void SceneManager::Advance(SceneLoadOperation& op) {
  using Stage = SceneLoadOperation::Stage;
  if (op.stage_ == Stage::Requested) {
    if (!ReadFile(op)) return Fail(op);
    op.stage_ = Stage::Parsed;
    op.progress_ = kProgressParsed;
    if (op.async_) return;
  }
  if (op.stage_ == Stage::Parsed) {
    PreparePrefabs(op.doc_);
    op.stage_ = Stage::Ready;
    op.progress_ = kProgressReady;
    if (op.async_) return;
  }
  // With activation disallowed nothing happens here, and the operation waits at Ready until a
  // later frame end finds the flag set.
  if (op.stage_ == Stage::Ready && op.allowActivation_) {
    SceneLoadResult result = Switch(op.doc_, op.name_, op.buildIndex_, SceneCatalog::Label(op.file_),
                                    op.mode_, strict_, op.report_);
    op.doc_ = Json();
    if (!result.ok) return Fail(op);
    // The scene is stored before the stage becomes Done, so IsDone() implies a filled
    // LoadedScene(). Hooks and listeners that run inside Switch still see the operation as not
    // done.
    op.scene_ = result.scene;
    op.progress_ = 1;
    op.stage_ = Stage::Done;
  }
}

void SceneManager::UnloadAllBut(World& world, int keep) {
  std::vector<int> handles;
  for (const Scene* s : world.LoadedScenes()) {
    if (s->handle != world.KeptScene() && s->handle != keep) handles.push_back(s->handle);
  }
  // Held as Ref because destroying one root runs hooks that may destroy another root on this list.
  std::vector<Ref<GameObject>> roots;
  for (GameObject* g : world.AllObjects()) {
    if (!g || g->GetTransform().Parent()) continue;
    if (std::find(handles.begin(), handles.end(), g->SceneHandle()) != handles.end()) roots.emplace_back(g);
  }
  // At once rather than deferred: the old scene's managers must be gone before the new scene's
  // Awake looks for "the one instance".
  for (const Ref<GameObject>& root : roots) {
    // The scene is checked again because an earlier hook may have moved this object into the kept
    // or the new scene, where it must survive.
    if (GameObject* g = root.Get(); g && g->SceneHandle() != world.KeptScene() && g->SceneHandle() != keep) {
      world.DestroyImmediate(g);
    }
  }
  for (int handle : handles) world.UnloadScene(handle);
}

SceneLoadResult SceneManager::Switch(const Json& doc, const std::string& name, int buildIndex,
                                     const std::string& file, LoadSceneMode mode, bool strict,
                                     LoadReport& report) {
  World& world = World::Current();
  SceneLoadResult result;
  // Remembered so that an additive load can give the active role back after building.
  const int previousActive = world.ActiveScene();
  const int handle = world.CreateScene(name, buildIndex);
  // New roots, including whatever the old scene's OnDestroy hooks create, land in the new scene.
  world.SetActiveScene(handle);
  if (mode == LoadSceneMode::Single) UnloadAllBut(world, handle);
  // Set a second time because OnDestroy hooks run by the unload may have chosen another active
  // scene.
  world.SetActiveScene(handle);

  BuildOptions options;
  options.file = file;
  options.kind = FileKind::Scene;
  options.expectedName = name;
  options.strict = strict;
  // Only problems added by this build count towards a strict failure: with 2 in the report before,
  // 2 afterwards still passes and 3 fails.
  const size_t problemsBefore = report.problems.size();
  result.roots = BuildObjects(doc, options, report);
  result.ok = !(strict && report.problems.size() > problemsBefore);
  if (!result.ok) {
    world.UnloadScene(handle);
  } else if (mode == LoadSceneMode::Additive && world.GetScene(previousActive)) {
    world.SetActiveScene(previousActive);
  }
  if (!result.ok) {
    result.report = report;
    return result;
  }
  result.scene = *world.GetScene(handle);
  // A level's surroundings ("environment": ["Street"]) come in on top of it, additively, at the end
  // of this frame; names outside the build list are reported by LoadScene and skipped.
  if (auto env = doc.find("environment"); env != doc.end() && env->is_array()) {
    for (const Json& n : *env) {
      // Surroundings that are already loaded are left as they are. After a Single load the old
      // ones are gone by now, so they are requested afresh.
      if (n.is_string() && !GetSceneByName(n.get<std::string>()).IsValid()) {
        LoadScene(n.get<std::string>(), LoadSceneMode::Additive);
      }
    }
  }
  // A copy: a listener may add or remove listeners.
  const std::vector<Listener> listeners = listeners_;
  for (const Listener& l : listeners) {
    // The owner is tested right before the call, since an earlier listener in this loop may have
    // destroyed it.
    if (!l.owned || l.owner) l.fn(result.scene, mode);
  }
  // Works on the live list, not the copy, so listeners added during the calls are kept.
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [](const Listener& l) { return l.owned && !l.owner; }),
                   listeners_.end());
  result.report = report;
  return result;
}

bool SceneManager::UnloadScene(const std::string& name) {
  World& world = World::Current();
  const Scene scene = GetSceneByName(name);
  if (!scene.IsValid()) {
    Log::Error("Scene '" + name + "' cannot be unloaded: it is not loaded");
    return false;
  }
  world.UnloadScene(scene.handle);
  return true;
}

Scene SceneManager::GetActiveScene() {
  const Scene* s = World::Current().GetScene(World::Current().ActiveScene());
  return s ? *s : Scene{};
}

// Refuses the kept scene as well as handles the world no longer knows.
bool SceneManager::SetActiveScene(const Scene& scene) {
  World& world = World::Current();
  if (!world.GetScene(scene.handle) || scene.handle == world.KeptScene()) return false;
  world.SetActiveScene(scene.handle);
  return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
  World& world = World::Current();
  for (const Scene* s : world.LoadedScenes()) {
    if (s->handle != world.KeptScene() && EqualsIgnoreCase(s->name, name)) return *s;
  }
  return {};
}

// The index skips the kept scene: with kept, A, B loaded, index 1 gives B. Valid indexes run from
// 0 to SceneCount() - 1; others give an invalid Scene.
Scene SceneManager::GetSceneAt(int index) {
  World& world = World::Current();
  int i = 0;
  for (const Scene* s : world.LoadedScenes()) {
    if (s->handle == world.KeptScene()) continue;
    if (i++ == index) return *s;
  }
  return {};
}

int SceneManager::SceneCount() {
  World& world = World::Current();
  int n = 0;
  for (const Scene* s : world.LoadedScenes()) n += s->handle != world.KeptScene() ? 1 : 0;
  return n;
}

// A Scene is a copy that can outlive what it describes, so its handle is looked up in the world
// again.
bool SceneManager::IsLoaded(const Scene& scene) {
  return scene.IsValid() && World::Current().GetScene(scene.handle);
}

int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(SceneCatalog::BuildScenes().size()); }

int SceneManager::BuildIndexOf(const std::string& name) { return SceneCatalog::BuildIndexOf(name); }

std::string SceneManager::SceneNameAt(int buildIndex) { return SceneCatalog::SceneNameAt(buildIndex); }

uint64_t SceneManager::AddSceneLoadedListener(LoadedListener listener, Object* owner) {
  SceneManager& self = Instance();
  const uint64_t id = self.nextListener_++;
  // The last field records whether an owner was given, because an empty Ref alone could mean
  // either no owner or a destroyed one.
  self.listeners_.push_back({id, std::move(listener), Ref<Object>(owner), owner != nullptr});
  return id;
}

// An unknown id changes nothing. Switch calls a copy of the list, so a removal made during
// notification takes effect from the next load.
void SceneManager::RemoveSceneLoadedListener(uint64_t id) {
  auto& list = Instance().listeners_;
  list.erase(std::remove_if(list.begin(), list.end(), [id](const Listener& l) { return l.id == id; }),
             list.end());
}

// The flag is read when a load switches, so it also applies to loads already queued.
void SceneManager::SetStrict(bool strict) { Instance().strict_ = strict; }

// Bypasses the queue: the objects are built and the listeners called before it returns. The name
// need not be in the build list; an unknown one just carries a negative build index.
SceneLoadResult LoadSceneFromJson(const std::string& text, const std::string& name, bool strict,
                                  LoadSceneMode mode) {
  LoadReport report;
  Json doc;
  const std::string file = "inline scene " + name;
  if (!ParseSceneJson(text, file, doc, report)) {
    SceneLoadResult failed;
    failed.report = report;
    return failed;
  }
  const int buildIndex = SceneCatalog::BuildIndexOf(name);
  return World::Current().GetSystem<SceneManager>().Switch(doc, name, buildIndex, file, mode, strict, report);
}

SceneLoadResult LoadSceneFromFile(const std::filesystem::path& file, bool strict, LoadSceneMode mode) {
  LoadReport report;
  Json doc;
  std::string text;
  const std::string label = SceneCatalog::Label(file);
  if (!PersistentData::ReadFile(file.string(), text)) {
    report.problems.push_back(label + ": cannot read the scene file");
    Log::Error(report.problems.back());
  } else if (ParseSceneJson(text, label, doc, report)) {
    // "levels/Yard.scene" gives "Yard", which the header inside the file must match in any letter
    // case.
    const std::string name = file.stem().string();
    const int buildIndex = SceneCatalog::BuildIndexOf(name);
    return World::Current().GetSystem<SceneManager>().Switch(doc, name, buildIndex, label, mode, strict,
                                                             report);
  }
  SceneLoadResult failed;
  failed.report = report;
  return failed;
}

}  // namespace engine
