// Prefab templates per world: read once, kept inactive under a holder that survives scene loads.
#include "platform/scene/Prefabs.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/files/PersistentData.h"
#include "platform/scene/SceneCatalog.h"

namespace engine {

// Hands out prefab templates, one per lower-case name, building each from its file or from inline
// text the first time it is asked for. Get answers from templates_ or reads the file and passes
// the text to Build, which parses it and makes the objects under the inactive holder. A prefab
// nested in the text comes back into Get during that build, so loading_ marks the names still
// being built. A template is stored once its root exists; a failed build is not remembered, and
// the next Get tries again.
Prefabs& Prefabs::Instance() { return World::Current().GetSystem<Prefabs>(); }

// FindSystem can answer null, so asking for the holder works in a world that has no prefab system
// yet.
GameObject* Prefabs::Holder() {
  Prefabs* p = World::Current().FindSystem<Prefabs>();
  return p ? p->holder_.Get() : nullptr;
}

GameObject* Prefabs::EnsureHolder() {
  if (GameObject* h = holder_.Get()) return h;
  World& world = World::Current();
  // Made straight into the kept scene so that no scene has to exist yet.
  const int active = world.ActiveScene();
  // The former active scene is put back straight after the creation; otherwise later objects would
  // land in the kept scene.
  world.SetActiveScene(world.KeptScene());
  GameObject* h = world.CreateGameObject("[Prefab Templates]");
  world.SetActiveScene(active);
  // Inactive, so nothing under it is ever awoken, found by searches or updated.
  h->SetActive(false);
  holder_ = h;
  return h;
}

GameObject* Prefabs::Get(const std::string& name) {
  std::string error;
  GameObject* g = Get(name, error, nullptr);
  if (!g) Log::Error(error);
  return g;
}

GameObject* Prefabs::Get(const std::string& name, std::string& error, LoadReport* problems) {
  Prefabs& self = Instance();
  const std::string key = ToLower(name);
  if (auto it = self.templates_.find(key); it != self.templates_.end()) {
    if (GameObject* root = it->second.root.Get()) {
      // The stored problems are handed over on a cache hit too, so a second user of a faulty
      // prefab hears of them.
      if (problems) AddProblems(*problems, it->second.problems);
      return root;
    }
    self.templates_.erase(it);  // someone destroyed the template: read the file again
  }
  // If A holds B and B holds A, the inner request for A finds "a" still in loading_ and ends the
  // recursion here.
  if (self.loading_.count(key)) {
    error = "prefab \"" + name + "\" contains itself";
    return nullptr;
  }
  const std::filesystem::path file = SceneCatalog::FindPrefabFile(name);
  if (file.empty()) {
    error = "unknown prefab \"" + name + "\"";
    return nullptr;
  }
  std::string text;
  if (!PersistentData::ReadFile(file.string(), text)) {
    error = "cannot read " + SceneCatalog::Label(file);
    return nullptr;
  }
  return self.Build(key, file.stem().string(), text, SceneCatalog::Label(file), error, problems);
}

GameObject* Prefabs::LoadFromJson(const std::string& name, const std::string& text, LoadReport* problems) {
  Prefabs& self = Instance();
  const std::string key = ToLower(name);
  if (auto it = self.templates_.find(key); it != self.templates_.end()) {
    // The old template goes before the new text is built, so a failed build leaves no template
    // under this name.
    if (GameObject* old = it->second.root.Get()) World::Current().DestroyImmediate(old);
    self.templates_.erase(it);
  }
  std::string error;
  GameObject* root = self.Build(key, name, text, "inline prefab " + name, error, problems);
  if (!root && problems && problems->problems.empty()) problems->problems.push_back(error);
  return root;
}

GameObject* Prefabs::Build(const std::string& key, const std::string& name, const std::string& text,
                           const std::string& file, std::string& error, LoadReport* problems) {
  LoadReport own;
  Json doc;
  GameObject* root = nullptr;
  if (ParseSceneJson(text, file, doc, own)) {
    BuildOptions options;
    options.file = file;
    options.kind = FileKind::Prefab;
    options.expectedName = name;
    options.parent = &EnsureHolder()->GetTransform();
    loading_.insert(key);
    // Nested prefabs may be read meanwhile and add templates: no iterators into templates_ across this.
    std::vector<GameObject*> roots = BuildObjects(doc, options, own);
    loading_.erase(key);
    if (!roots.empty()) root = roots.front();
  }
  // Copied out before the root check, so a failed build still reports why, and before own.problems
  // is moved into the entry below.
  if (problems) AddProblems(*problems, own.problems);
  if (!root) {
    error = "prefab \"" + name + "\" could not be built (" + file + ")";
    return nullptr;
  }
  templates_[key] = Entry{Ref<GameObject>(root), std::move(own.problems)};
  return root;
}

}  // namespace engine
