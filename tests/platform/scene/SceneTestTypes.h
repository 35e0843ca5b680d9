// Test components carrying every kind of field scene data can set, a lifecycle log, and a fixture
// that points the catalog at a temporary assets folder the test writes.
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneEvent.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneCatalog.h"
#include "platform/scene/SceneManager.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace scenetest {

// Hooks of every Probe, in order: "Awake:label" and so on.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

enum class Flavour { Plain, Cheese, Spicy };

struct TestSound : engine::Asset {};

struct Portion {
  ENGINE_RECORD(Portion)
  std::string item;
  int count = 0;
  engine::Ref<engine::GameObject> plate;
  static void Reflect(engine::TypeBuilder<Portion>& t) {
    t.Field("item", &Portion::item).Field("count", &Portion::count).Field("plate", &Portion::plate);
  }
};

// A second component type, so references have a wrong one to avoid.
class Marker : public engine::Behaviour {
  ENGINE_TYPE(Marker, engine::Behaviour)

 public:
  int value = 0;
  static void Reflect(engine::TypeBuilder<Marker>& t) { t.Field("value", &Marker::value); }
};

class Probe : public engine::Behaviour {
  ENGINE_TYPE(Probe, engine::Behaviour)

 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Flavour flavour = Flavour::Plain;
  engine::Vector2 v2{0, 0};
  engine::Vector3 v3{0, 0, 0};
  engine::Vector4 v4{0, 0, 0, 0};
  engine::Color tint;
  engine::Quaternion turn{1, 0, 0, 0};
  engine::Ref<engine::GameObject> target;
  engine::Ref<Probe> buddy;
  engine::Ref<engine::Transform> anchor;
  std::shared_ptr<TestSound> sound;
  std::vector<int> numbers;
  std::vector<engine::Ref<engine::GameObject>> targets;
  Portion portion;
  std::vector<Portion> portions;
  engine::SceneEvent onPoke;
  std::string type;  // a field whose name the component entry already uses

  int pokes = 0;
  std::string lastWord;
  bool targetSeenInAwake = false;

  int marked = 0;

  void Poke() { ++pokes; }
  void Poke(int times) { pokes += times; }
  void Mark(Marker* m) { marked = m ? m->value : -1; }
  void Say(std::string word) { lastWord = std::move(word); }
  void Awake() override {
    targetSeenInAwake = static_cast<bool>(target);
    Events().push_back("Awake:" + label);
  }
  void OnEnable() override { Events().push_back("OnEnable:" + label); }
  void Start() override { Events().push_back("Start:" + label); }
  void OnDestroy() override { Events().push_back("OnDestroy:" + label); }

  static void Reflect(engine::TypeBuilder<Probe>& t) {
    t.Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("flavour", &Probe::flavour)
        .Field("v2", &Probe::v2)
        .Field("v3", &Probe::v3)
        .Field("v4", &Probe::v4)
        .Field("tint", &Probe::tint)
        .Field("turn", &Probe::turn)
        .Field("target", &Probe::target)
        .Field("buddy", &Probe::buddy)
        .Field("anchor", &Probe::anchor)
        .Field("sound", &Probe::sound)
        .Field("numbers", &Probe::numbers)
        .Field("targets", &Probe::targets)
        .Field("portion", &Probe::portion)
        .Field("portions", &Probe::portions)
        .Field("onPoke", &Probe::onPoke)
        .Field("type", &Probe::type)
        .Operation("Poke", static_cast<void (Probe::*)()>(&Probe::Poke))
        .Operation("Poke", static_cast<void (Probe::*)(int)>(&Probe::Poke))
        .Operation("Mark", &Probe::Mark)
        .Operation("Say", &Probe::Say);
  }
};

inline void RegisterTestTypes() {
  engine::RegisterEnum<Flavour>(
      {{"Plain", Flavour::Plain}, {"Cheese", Flavour::Cheese}, {"Spicy", Flavour::Spicy}});
  engine::RegisterType<Probe>();
  engine::RegisterType<Marker>();
  engine::AssetDatabase::Add<TestSound>("beep", std::make_shared<TestSound>());
}

// A world per test with the catalog pointed at an assets folder inside the test's data folder.
class SceneFixture : public bctest::WorldFixture {
 protected:
  SceneFixture() {
    RegisterTestTypes();
    Events().clear();
    root_ = std::filesystem::path(dataDir()) / "assets";
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "prefabs");
    engine::SceneCatalog::SetAssetsRoot(root_);
  }
  ~SceneFixture() override { engine::SceneCatalog::SetAssetsRoot({}); }

  // Writes a file under the assets folder ("scenes/A.scene") and forgets the cached build list.
  void WriteAsset(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / relative, std::ios::binary) << text;
    engine::SceneCatalog::Reload();
  }
  void WriteBuildList(const std::vector<std::string>& names) {
    std::string text = "[";
    for (size_t i = 0; i < names.size(); ++i) text += (i ? ", \"" : "\"") + names[i] + "\"";
    WriteAsset("scenes/build.json", text + "]");
  }
  // Probe of a loaded object by path, or null.
  Probe* ProbeAt(const std::string& path) const {
    engine::GameObject* g = FindPath(path);
    return g ? g->GetComponent<Probe>() : nullptr;
  }
  int IndexOf(const std::string& event) const {
    const auto& e = Events();
    auto it = std::find(e.begin(), e.end(), event);
    return it == e.end() ? -1 : static_cast<int>(it - e.begin());
  }

 private:
  std::filesystem::path root_;
};

}  // namespace scenetest
