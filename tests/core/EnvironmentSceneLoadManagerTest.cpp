// The level's surroundings loaded on top of it behind the loading panel: the panel's timing, two
// loads at once, the same scene asked for twice, a name the build does not hold, a level without a
// game manager, and CityActivator.
#include "core/EnvironmentSceneLoadManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/SceneCatalog.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Loads a level whose EnvironmentSceneLoadManager brings in a second scene on top, using scene
// files written to disk for each test. The constructor makes Street and Park from one template and
// points SceneCatalog at their folder. Start adds the level and the build list, loads the level
// and returns its manager, whose own load begins with the next step. The tests then follow the
// panel, the load operation and the number of root objects. Lights are inactive in the template,
// so finding them on shows that CityActivator ran.
constexpr const char* kEnv = R"({"scene": "NAME", "objects": [
  {"name": "NAMERoot", "components": [{"type": "CityActivator", "Obj": {"ref": "lights"}}],
   "children": [{"name": "Lights", "id": "lights", "active": false}]}]})";

// The comma after the GameManager object belongs to the optional piece, so the array is valid JSON
// with or without it.
std::string Level(const std::string& sceneName, bool withGameManager) {
  return std::string(R"({"scene": "Level", "objects": [)") +
         (withGameManager ? R"({"name": "GameManager", "components": [{"type": "GameManager"}]},)" : "") +
         R"({"name": "Loading", "id": "panel", "active": false},
            {"name": "Env", "components": [{"type": "EnvironmentSceneLoadManager", "SceneName": ")" +
         sceneName + R"(", "Loading": {"ref": "panel"}}]}]})";
}

class EnvironmentSceneLoadManagerTest : public bctest::WorldFixture {
 protected:
  EnvironmentSceneLoadManagerTest() {
    root_ = std::filesystem::path(dataDir()) / "assets";
    std::filesystem::create_directories(root_ / "scenes");
    SceneCatalog::SetAssetsRoot(root_);
    for (const char* n : {"Street", "Park"}) {
      std::string text = kEnv;
      // Ends because neither Street nor Park contains NAME. The search is case-sensitive, so the
      // JSON keys called name are left alone.
      for (size_t at; (at = text.find("NAME")) != std::string::npos;) text.replace(at, 4, n);
      Write(std::string("scenes/") + n + ".scene", text);
    }
  }
  // The assets root is shared by the whole process; clearing it keeps later tests from looking in
  // this fixture's folder.
  ~EnvironmentSceneLoadManagerTest() override { SceneCatalog::SetAssetsRoot({}); }
  void Write(const std::string& relative, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before anything reads it.
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }
  // Writes the level and the build list, and loads the level.
  EnvironmentSceneLoadManager* Start(const std::string& sceneName, bool withGameManager = true) {
    Write("scenes/Level.scene", Level(sceneName, withGameManager));
    Write("scenes/build.json", R"(["Level", "Street", "Park"])");
    // The build list has just been rewritten, so the catalog has to be read again before
    // LoadScene. Nowhere is not in that list, which is what makes it unknown.
    SceneCatalog::Reload();
    LoadScene("Level");
    return world().FindObjectOfType<EnvironmentSceneLoadManager>();
  }
  bool PanelUp() const { return FindPath("Loading")->ActiveSelf(); }
  int Copies(const std::string& name) {
    int n = 0;
    // Empty slots and objects already being destroyed are skipped, so a copy on its way out does
    // not count as a second one.
    for (GameObject* g : world().AllObjects()) n += g && !g->IsBeingDestroyed() && g->Name() == name;
    return n;
  }
  std::filesystem::path root_;
};

TEST_F(EnvironmentSceneLoadManagerTest, ThePanelHidesTheFrameAfterTheStreetHasLoaded) {
  EnvironmentSceneLoadManager* m = Start("Street");
  ASSERT_TRUE(m);
  EXPECT_EQ(EnvironmentSceneLoadManager::Instance(), m);
  Step();  // Start: the load begins behind the panel
  EXPECT_TRUE(PanelUp());
  ASSERT_TRUE(m->operation);
  int frames = 0;
  // The limit of 120 frames turns a load that never finishes into a failed check below instead of
  // a hang.
  while (!m->operation->IsDone() && frames++ < 120) {
    EXPECT_TRUE(PanelUp());
    Step();
  }
  ASSERT_TRUE(m->operation->IsDone());
  EXPECT_TRUE(PanelUp()) << "still up on the frame the load finished";
  Step();
  EXPECT_FALSE(PanelUp());
  EXPECT_TRUE(SceneManager::GetSceneByName("Street").IsValid());
  EXPECT_TRUE(FindPath("StreetRoot/Lights")->ActiveSelf()) << "switched on by CityActivator";
  EXPECT_EQ(m->activityManager.Get(), nullptr) << "this level has no activity manager";
}

TEST_F(EnvironmentSceneLoadManagerTest, TwoLoadsAtOnceBothArriveAndTheSameSceneIsNotLoadedTwice) {
  EnvironmentSceneLoadManager* m = Start("Street");
  Step();
  m->LoadScene("Park");
  m->Init();  // the street again, while it is still loading
  StepSeconds(1);
  EXPECT_FALSE(PanelUp());
  EXPECT_EQ(Copies("StreetRoot"), 1);
  EXPECT_EQ(Copies("ParkRoot"), 1);
  // The street is in place by now, so Init adds no second copy, and the panel must still end up
  // hidden.
  m->Init();
  StepSeconds(0.5);
  EXPECT_EQ(Copies("StreetRoot"), 1);
  EXPECT_TRUE(Logged("EnvironmentSceneLoadManager: 'Street' is loaded already"));
  EXPECT_FALSE(PanelUp());
}

TEST_F(EnvironmentSceneLoadManagerTest, ThePanelStaysUpForAnUnknownSceneOrWithoutAGameManager) {
  Start("Nowhere");
  StepSeconds(1);
  EXPECT_TRUE(PanelUp());
  // A fresh level without a GameManager: the street still arrives, so it is the hiding of the
  // panel that waits for the manager, not the load.
  Start("Street", false);
  StepSeconds(1);
  EXPECT_TRUE(SceneManager::GetSceneByName("Street").IsValid());
  EXPECT_TRUE(PanelUp()) << "waits for a game manager that never comes";
}

TEST_F(EnvironmentSceneLoadManagerTest, LoadSingleSceneReplacesTheLevel) {
  EnvironmentSceneLoadManager* m = Start("Street");
  // Gives the street time to arrive, so that LoadSingleScene has both the level and its
  // surroundings to remove.
  StepSeconds(0.5);
  m->LoadSingleScene("Park");
  StepSeconds(0.5);
  EXPECT_FALSE(SceneManager::GetSceneByName("Level").IsValid());
  EXPECT_FALSE(SceneManager::GetSceneByName("Street").IsValid());
  EXPECT_EQ(Copies("ParkRoot"), 1);
}

}  // namespace
