// Scene switching through the scene manager: replacing and additive loads, kept objects, letter
// case, build indices, failures that change nothing, asynchronous loads and loaded listeners.
#include "platform/core/Time.h"
#include "platform/scene/SceneCatalog.h"
#include "platform/scene/SceneManager.h"

#include "SceneTestTypes.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using namespace scenetest;

namespace {

// The constructor writes four small scenes and a build list into the temporary assets folder, so
// each test starts with the same catalog: MainMenu is index 0, GamePlay 1, Street 2 and Broken 3.
// Tests then ask the scene manager for a load, step frames, and judge the result by which objects
// FindPath still finds and by the order of entries in the shared Events log. That log is static;
// the base fixture empties it for each test, and a test that only cares about a later switch
// clears it again itself.
class SceneManagerTest : public SceneFixture {
 protected:
  SceneManagerTest() {
    WriteAsset("scenes/MainMenu.scene", SceneText("MainMenu", "menu"));
    WriteAsset("scenes/GamePlay.scene", SceneText("GamePlay", "counter"));
    WriteAsset("scenes/Street.scene", SceneText("Street", "street"));
    // The JSON breaks off inside the objects array. The name is still in the build list, so a load
    // gets past the name check and fails on the file's text.
    WriteAsset("scenes/Broken.scene", "{\"scene\": \"Broken\", \"objects\": [");
    WriteBuildList({"MainMenu", "GamePlay", "Street", "Broken"});
  }
  // One object named after its Probe's label.
  static std::string SceneText(const std::string& name, const std::string& label) {
    // Name and label are pasted in without escaping, so neither may hold a quote or backslash.
    // SceneText("Street", "street") gives an object that FindPath("street") finds and whose hooks
    // log as "Awake:street".
    return R"({"scene": ")" + name + R"(", "objects": [{"name": ")" + label +
           R"(", "components": [{"type": "Probe", "label": ")" + label + R"("}]}]})";
  }
  // The label is set after AddComponent returns, so a hook that ran inside that call would log an
  // empty label. Later hooks, such as OnDestroy, carry the name.
  GameObject* Keep(const std::string& name) {
    GameObject* g = world().CreateGameObject(name);
    g->AddComponent<Probe>()->label = name;
    world().DontDestroyOnLoad(*g);
    return g;
  }
};

TEST_F(SceneManagerTest, AReplacingLoadSwitchesAtTheFrameEndAndSparesOnlyKeptObjects) {
  LoadScene("MainMenu");
  Keep("keeper");
  // A Ref turns false once its object is destroyed, so it can be tested after the switch, when a
  // raw pointer would dangle.
  Ref<GameObject> menu(FindPath("menu"));
  // Drops the entries of the first load, so the positions compared below come from the switch
  // alone.
  Events().clear();

  auto op = SceneManager::LoadScene("Gameplay");  // the build list says "GamePlay"
  EXPECT_TRUE(menu) << "nothing changes before the frame ends";
  EXPECT_FALSE(op->IsDone());
  Step();
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(menu);
  EXPECT_NE(FindPath("counter"), nullptr);
  EXPECT_NE(FindPath("keeper"), nullptr);
  // IndexOf gives -1 for an entry that was never logged: the kept object was not destroyed.
  EXPECT_EQ(IndexOf("OnDestroy:keeper"), -1);
  EXPECT_LT(IndexOf("OnDestroy:menu"), IndexOf("Awake:counter"))
      << "the old scene's objects are gone before the new scene's Awake looks for instances";

  const Scene active = SceneManager::GetActiveScene();
  EXPECT_EQ(active.name, "GamePlay");
  EXPECT_EQ(active.buildIndex, 1);
  EXPECT_EQ(SceneManager::SceneCount(), 1) << "the kept scene is not counted";
  EXPECT_EQ(SceneManager::GetSceneByName("GAMEPLAY").handle, active.handle);
  EXPECT_EQ(FindPath("counter")->SceneHandle(), active.handle);
}

TEST_F(SceneManagerTest, AdditiveLoadsSitBesideTheActiveSceneUntilAReplaceClearsThemAll) {
  LoadScene("GamePlay");
  const Scene level = SceneManager::GetActiveScene();
  // Index 2 is Street. The additive load leaves GamePlay active, which the handle comparison below
  // confirms.
  auto street = SceneManager::LoadScene(2, LoadSceneMode::Additive);
  Step();
  ASSERT_TRUE(street->IsDone());
  EXPECT_EQ(street->LoadedScene().name, "Street");
  EXPECT_EQ(SceneManager::SceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().handle, level.handle);
  EXPECT_EQ(FindPath("street")->SceneHandle(), street->LoadedScene().handle);
  EXPECT_NE(FindPath("counter"), nullptr);

  EXPECT_TRUE(SceneManager::UnloadScene("STREET"));
  Step();
  EXPECT_EQ(FindPath("street"), nullptr);
  EXPECT_EQ(SceneManager::SceneCount(), 1);

  // Brings Street back so that the replacing load has two scenes to clear, the active one and the
  // added one.
  SceneManager::LoadScene("Street", LoadSceneMode::Additive);
  Step();
  LoadScene("MainMenu");
  EXPECT_EQ(SceneManager::SceneCount(), 1);
  EXPECT_EQ(FindPath("street"), nullptr);
  EXPECT_EQ(FindPath("counter"), nullptr);
}

TEST_F(SceneManagerTest, TheBuildListGivesIndicesAndCanonicalNames) {
  EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 4);
  EXPECT_EQ(SceneManager::BuildIndexOf("mainmenu"), 0);
  EXPECT_EQ(SceneManager::BuildIndexOf("Nowhere"), -1);
  EXPECT_EQ(SceneManager::SceneNameAt(1), "GamePlay");
  // Valid indices run from 0 to 3, so 4 is one past the end and yields an empty name, not a fault.
  EXPECT_EQ(SceneManager::SceneNameAt(4), "");
}

TEST_F(SceneManagerTest, BuildListNamesThatPointOutsideTheAssetsAreRefused) {
  // A scene file just outside the assets folder, and one beside the real scenes.
  const std::filesystem::path assets = std::filesystem::path(dataDir()) / "assets";
  // The files really exist, so a refusal cannot be put down to a missing file. From assets/scenes,
  // "../../Outside" leads exactly to this one.
  std::ofstream(assets.parent_path() / "Outside.scene") << SceneText("Outside", "outside");
  std::filesystem::create_directories(assets / "scenes" / "sub");
  std::ofstream(assets / "scenes" / "sub" / "Inner.scene") << SceneText("Inner", "inner");
  const std::string absolute = (assets.parent_path() / "Outside").string();
  // The four backslashes become two in the string and one after JSON parsing, so the list holds
  // sub\Inner. Writing the list also forgets the cached one from the constructor.
  WriteBuildList({"MainMenu", "../../Outside", absolute, "sub/Inner", "sub\\\\Inner", "..", "GamePlay"});
  EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 2) << "only MainMenu and GamePlay";
  // Refused names take up no index: GamePlay is written seventh but becomes index 1, right after
  // MainMenu.
  EXPECT_EQ(SceneManager::SceneNameAt(1), "GamePlay");
  for (const std::string& name : {std::string("../../Outside"), absolute, std::string("sub/Inner")}) {
    EXPECT_TRUE(Logged("\"" + name + "\" is not a scene name")) << name;
    EXPECT_TRUE(SceneCatalog::FindSceneFile(name).empty()) << name;
    EXPECT_TRUE(SceneManager::LoadScene(name)->Failed()) << name;
  }
  // Prefab names are held to the same rule; this one would climb out of the prefabs folder.
  EXPECT_TRUE(SceneCatalog::FindPrefabFile("../scenes/MainMenu").empty());
  // Gives a load that was wrongly accepted two frames to show its objects.
  Step(2);
  EXPECT_EQ(FindPath("outside"), nullptr);
  EXPECT_EQ(FindPath("inner"), nullptr);
}

TEST_F(SceneManagerTest, UnknownAndBrokenScenesAreReportedAndChangeNothing) {
  LoadScene("GamePlay");
  const Scene level = SceneManager::GetActiveScene();

  auto unknown = SceneManager::LoadSceneAsync("Nowhere");
  // No frame has been stepped yet: an unknown name fails in the call itself.
  EXPECT_TRUE(unknown->Failed());
  EXPECT_TRUE(Logged("Scene 'Nowhere' couldn't be loaded because it is not in the build list"));
  EXPECT_TRUE(SceneManager::LoadScene(17)->Failed());

  auto broken = SceneManager::LoadScene("broken");
  Step(3);
  EXPECT_TRUE(broken->Failed());
  EXPECT_FALSE(broken->IsDone()) << "a load that cannot happen is never done";
  // An assertion, because the next check reads the first element.
  ASSERT_FALSE(broken->Problems().problems.empty());
  // Only the start is compared, since the rest of the message is the parser's own wording. The
  // path has the listed spelling although the request said "broken".
  EXPECT_THAT(broken->Problems().problems[0],
              ::testing::StartsWith("scenes/Broken.scene: invalid JSON: parse error at line 1"));
  EXPECT_EQ(SceneManager::GetActiveScene().handle, level.handle);
  EXPECT_NE(FindPath("counter"), nullptr);
}

// Starts a load from a routine and notes when the routine resumed.
class Loader : public Behaviour {
  ENGINE_TYPE(Loader, Behaviour)

 public:
  std::shared_ptr<SceneLoadOperation> op;
  // Zero means the routine has not resumed yet; the async test relies on that.
  uint64_t resumedAt = 0;
  bool sawNewScene = false;
  void Begin(const std::string& scene) { StartCoroutine(Run(scene)); }

 private:
  // The name is taken by value so that it lives in the coroutine's frame. A reference could dangle
  // once the routine is suspended and Begin has returned.
  Routine Run(std::string scene) {
    op = SceneManager::LoadSceneAsync(scene);
    co_await WaitFor(*op);
    resumedAt = Time::FrameCount();
    sawNewScene = World::Current().Find("counter") != nullptr;
  }
};

TEST_F(SceneManagerTest, AnAsyncLoadRisesOverFramesAndWakesTheRoutineAwaitingIt) {
  LoadScene("MainMenu");
  Ref<GameObject> menu(FindPath("menu"));
  // The loader sits on a kept object, because the replacing load would otherwise destroy it
  // together with its waiting routine.
  Loader* loader = Keep("loader")->AddComponent<Loader>();
  loader->Begin("GamePlay");
  // Begin must have run the routine up to its first wait, since that is where op gets set.
  ASSERT_TRUE(loader->op);
  std::vector<float> progress;
  std::vector<bool> menuAlive;
  // The limit of ten frames keeps a load that never finishes from hanging the test; the assertion
  // after the loop then reports it.
  for (int i = 0; i < 10 && !loader->op->IsDone(); ++i) {
    Step();
    progress.push_back(loader->op->Progress());
    menuAlive.push_back(static_cast<bool>(menu));
  }
  ASSERT_TRUE(loader->op->IsDone());
  const uint64_t doneFrame = Time::FrameCount();
  // Three samples also make the index size - 2 below valid and leave at least one value between
  // the first and the last.
  ASSERT_GE(progress.size(), 3u) << "the load takes a few frames";
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(progress[0], 0.0f);
  EXPECT_LT(progress[progress.size() - 2], 1.0f);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  // The old object must be alive after each frame but the last. With four frames that means true,
  // true, true, false.
  std::vector<bool> expectedAlive(progress.size(), true);
  expectedAlive.back() = false;
  EXPECT_EQ(menuAlive, expectedAlive) << "the old scene stays until the switch";

  // The load is done, but the routine has not run in that same frame.
  EXPECT_EQ(loader->resumedAt, 0u);
  Step();
  EXPECT_EQ(loader->resumedAt, doneFrame + 1) << "the routine resumes on the first frame after the switch";
  EXPECT_TRUE(loader->sawNewScene);
}

TEST_F(SceneManagerTest, AnAsyncLoadHeldBeforeActivationWaitsReadyWhileAnotherFinishes) {
  LoadScene("GamePlay");
  auto street = SceneManager::LoadSceneAsync("Street", LoadSceneMode::Additive);
  // Activation is held back before the first frame, so the load has no chance to switch by itself.
  street->SetAllowSceneActivation(false);
  Step();
  auto menu = SceneManager::LoadSceneAsync("MainMenu", LoadSceneMode::Additive);
  Step(5);
  EXPECT_TRUE(menu->IsDone()) << "loads in flight do not wait for each other";
  EXPECT_FALSE(street->IsDone());
  // A held load stops at 0.9; the remaining tenth comes with activation.
  EXPECT_FLOAT_EQ(street->Progress(), 0.9f);
  EXPECT_EQ(FindPath("street"), nullptr);
  street->SetAllowSceneActivation(true);
  Step();
  EXPECT_TRUE(street->IsDone());
  // GamePlay, MainMenu and Street, as both later loads were additive.
  EXPECT_EQ(SceneManager::SceneCount(), 3);
}

TEST_F(SceneManagerTest, LoadedListenersRunAfterAwakeBeforeStartAndDieWithTheirOwner) {
  // The owner is kept so that it outlives the replacing load of MainMenu and its listener can
  // still hear Street.
  GameObject* owner = Keep("owner");
  std::vector<std::string> seen;
  SceneManager::AddSceneLoadedListener(
      [&](const Scene& s, LoadSceneMode mode) {
        seen.push_back(s.name + (mode == LoadSceneMode::Additive ? " added" : ""));
        Events().push_back("loaded:" + s.name);
      },
      owner);
  // Without an owner the listener ends only by its id, so the id is stored. It refers to a local
  // of this test and must be removed before the test returns.
  const uint64_t unowned = SceneManager::AddSceneLoadedListener(
      [&](const Scene& s, LoadSceneMode) { seen.push_back("any " + s.name); });
  LoadScene("MainMenu");
  // Start has to be in the log by now: a missing entry would give -1 and fail the second
  // comparison.
  Step();
  EXPECT_GT(IndexOf("loaded:MainMenu"), IndexOf("OnEnable:menu"));
  EXPECT_LT(IndexOf("loaded:MainMenu"), IndexOf("Start:menu"));

  SceneManager::RemoveSceneLoadedListener(unowned);
  SceneManager::LoadScene("Street", LoadSceneMode::Additive);
  Step();
  world().Destroy(owner);
  SceneManager::LoadScene("GamePlay");
  Step(2);
  // Both listeners hear MainMenu, in the order they were added. Only the owned one hears Street,
  // and nobody hears GamePlay, because the owner was destroyed before that load.
  EXPECT_EQ(seen, (std::vector<std::string>{"MainMenu", "any MainMenu", "Street added"}));
}

}  // namespace
