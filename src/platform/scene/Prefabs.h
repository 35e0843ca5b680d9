// Prefab templates: each prefab file is read once per world into a hidden, inactive holder in the kept
// scene, and its root is the template that World::Instantiate copies. Templates never get Awake.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/WorldSystem.h"
#include "platform/scene/SceneLoader.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Prefabs final : public WorldSystem {
 public:
  // The template root of prefab `name` (prefabs/NAME.prefab), loaded on first use. Null, with an
  // error logged, when there is no such prefab. Valid while the current world lives; keep a Ref.
  static GameObject* Get(const std::string& name);
  // As Get, but for loaders: fills `error` instead of logging, and appends the prefab file's own
  // problems (logged when it was read) to `problems` on every call, so strict loads see them.
  static GameObject* Get(const std::string& name, std::string& error, LoadReport* problems);
  // Makes `text` the prefab `name` of the current world, replacing a template of that name
  // (tests, tools, generated content). Null when nothing could be built.
  static GameObject* LoadFromJson(const std::string& name, const std::string& text,
                                  LoadReport* problems = nullptr);
  // The hidden holder (inactive, in the kept scene); null before the first template.
  static GameObject* Holder();

 private:
  struct Entry {
    Ref<GameObject> root;
    std::vector<std::string> problems;
  };
  static Prefabs& Instance();
  GameObject* EnsureHolder();
  GameObject* Build(const std::string& key, const std::string& name, const std::string& text,
                    const std::string& file, std::string& error, LoadReport* problems);

  Ref<GameObject> holder_;
  std::unordered_map<std::string, Entry> templates_;  // by lower-case name
  std::unordered_set<std::string> loading_;           // a prefab that contains itself stops here
};

}  // namespace engine
