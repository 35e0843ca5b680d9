// The game manager's init list and tick lists, and the small framework pieces around it.
#include "core/GameManager.h"

#include <gtest/gtest.h>

#include "core/EventTriggers.h"
#include "core/IUpdateOptimizer.h"
#include "core/MinMax.h"
#include "core/Singleton.h"
#include "platform/core/Time.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Checks GameManager's init and tick lists with a small behaviour that records its calls, then
// MinMax, Singleton and EventTriggers. InitMember joins the init list in Awake and writes its
// label through g_log when the manager calls Init; AddUpdate and RemoveUpdate put it into the tick
// list and take it out. The log is reached through a global because scene loading creates the
// members and cannot hand them the fixture's vector. The fixture sets the pointer before creating
// objects and clears it at the end, so Init may run only in between.
std::vector<std::string>* g_log = nullptr;

class InitMember : public Behaviour, public IUpdateOptimizer {
  ENGINE_TYPE(InitMember, Behaviour)
 public:
  std::string label;
  int ticks = 0;
  // Instance() has to find the manager even when this object stands ahead of it in the scene, as
  // the ui member does.
  void Awake() override { GameManager::Instance()->m_InitAllBehavior.Add(this, &InitMember::Init); }
  void Init() { g_log->push_back(label); }
  // The entry is added under the interface type, and RemoveUpdate names the same type, object and
  // method to match it. The call is virtual, so InitMember's own TickUpdate runs.
  void AddUpdate() override { GameManager::Instance()->m_TickUpdate.Add<IUpdateOptimizer>(this, &IUpdateOptimizer::TickUpdate); }
  void RemoveUpdate() override {
    GameManager::Instance()->m_TickUpdate.Remove<IUpdateOptimizer>(this, &IUpdateOptimizer::TickUpdate);
  }
  void TickUpdate() override { ++ticks; }
  // Lets the scene's JSON fill label by that key.
  static void Reflect(TypeBuilder<InitMember>& t) { t.Field("label", &InitMember::label); }
};

class GameManagerTest : public bctest::WorldFixture {
 protected:
  GameManagerTest() {
    g_log = &log;
    // Must come before LoadSceneJson, which creates the members from the type name in the JSON.
    RegisterType<InitMember>();
  }
  ~GameManagerTest() override { g_log = nullptr; }
  std::vector<std::string> log;
};

TEST_F(GameManagerTest, InitListRunsInCreationOrderAfterEveryMemberExists) {
  LoadSceneJson(R"({"scene": "Test", "objects": [
    {"name": "UI", "components": [{"type": "InitMember", "label": "ui"}]},
    {"name": "GM", "components": [{"type": "GameManager"}]},
    {"name": "Camera", "components": [{"type": "InitMember", "label": "camera"}]},
    {"name": "Dialogue", "components": [{"type": "InitMember", "label": "dialogue"}]}
  ]})");
  // Loading has run each Awake but no Init yet; the calls wait for the first step, when all the
  // members exist.
  EXPECT_TRUE(log.empty());
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"ui", "camera", "dialogue"}));
  EXPECT_EQ(Time::TargetFrameRate(), 60);
}

TEST_F(GameManagerTest, TickListTicksTwiceForTwoAddsAndIgnoresAStrayRemove) {
  world().CreateGameObject("GM")->AddComponent<GameManager>();
  auto* m = world().CreateGameObject("member")->AddComponent<InitMember>();
  m->label = "m";
  Step();
  m->RemoveUpdate();  // never added: nothing changes
  m->AddUpdate();
  m->AddUpdate();
  Step(3);
  // Two entries over three steps give 6. Each remove takes out a single entry, so one more step
  // gives 7, and after the second remove the count stands still.
  EXPECT_EQ(m->ticks, 6);
  m->RemoveUpdate();
  Step();
  EXPECT_EQ(m->ticks, 7);
  m->RemoveUpdate();
  Step();
  EXPECT_EQ(m->ticks, 7);
}

TEST_F(GameManagerTest, ASecondManagerStaysIdleAndInstanceRefillsAfterASceneChange) {
  auto* first = world().CreateGameObject("GM1")->AddComponent<GameManager>();
  auto* second = world().CreateGameObject("GM2")->AddComponent<GameManager>();
  EXPECT_EQ(GameManager::Instance(), first);
  (void)second;
  // The first manager is gone at once, so Instance must notice that the one it returned before no
  // longer exists and search again.
  world().DestroyImmediate(&first->GetGameObject());
  EXPECT_EQ(GameManager::Instance(), second) << "searched again once the first is gone";
}

TEST(MinMax, ClampsAndDrawsInsideTheRange) {
  const MinMax r(2, 5);
  EXPECT_EQ(r.Clamp(7), 5);
  EXPECT_EQ(r.Clamp(1), 2);
  EXPECT_EQ(r.Clamp(3), 3);
  for (int i = 0; i < 100; ++i) {
    const float v = r.RandomValue();
    EXPECT_GE(v, 2);
    EXPECT_LE(v, 5);
  }
}

class Store : public Singleton<Store> {
  ENGINE_TYPE(Store, Singleton<Store>)
};

TEST_F(GameManagerTest, SingletonCreatesOnceSurvivesLoadsAndStaysGoneAfterDestruction) {
  // The singleton's state is static and outlives a test, including the mark that it was destroyed,
  // after which Instance returns null. Resetting before and after keeps this test apart from
  // others.
  Store::ResetForTests();
  Store* s = Store::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Name(), "~Store");
  EXPECT_TRUE(Logged("[Singleton] An instance of Store is needed in the scene, so '~Store"));
  // Being in the world's kept scene, not the loaded one, is what carries the object over scene
  // loads.
  EXPECT_EQ(s->GetGameObject().SceneHandle(), world().KeptScene());
  EXPECT_EQ(Store::Instance(), s);
  world().DestroyImmediate(&s->GetGameObject());
  EXPECT_EQ(Store::Instance(), nullptr);
  EXPECT_TRUE(Logged("[Singleton] Instance 'Store' already destroyed on application quit. Won't create again - returning null."));
  Store::ResetForTests();
}

// Asks for its own instance while it is being created, as managers that wire themselves up do.
class SelfAsking : public Singleton<SelfAsking> {
  ENGINE_TYPE(SelfAsking, Singleton<SelfAsking>)
 public:
  SelfAsking* seenInAwake = nullptr;
  // Runs while the outer Instance() call is still creating the object, so this inner call must
  // return that same object and neither wait for the outer one nor create another.
  void Awake() override { seenInAwake = SelfAsking::Instance(); }
};

TEST_F(GameManagerTest, SingletonInstanceReenteredFromTheNewObjectsAwakeReturnsThatObject) {
  SelfAsking::ResetForTests();
  // A deadlock here would hang the test; a second object would show in the count.
  SelfAsking* s = SelfAsking::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->seenInAwake, s);
  EXPECT_EQ(world().FindObjectsOfType<SelfAsking>().size(), 1u);
  EXPECT_TRUE(s->GetGameObject().ActiveSelf());
  EXPECT_EQ(LogCount("[Singleton] An instance of SelfAsking is needed"), 1);
  EXPECT_FALSE(Logged("[Singleton] Using instance already created"));
  SelfAsking::ResetForTests();
}

TEST_F(GameManagerTest, EventTriggersFireOnLifecycleMoments) {
  GameObject* target = world().CreateGameObject("target");
  GameObject* g = world().CreateGameObject("g");
  // Switched off before the component is added, so awake and enable cannot fire until the
  // listeners are attached.
  g->SetActive(false);
  auto* e = g->AddComponent<EventTriggers>();
  int awake = 0, enable = 0, start = 0, disable = 0;
  e->OnAwakeEvent.AddListener([&] { ++awake; });
  e->OnEnableEvent.AddListener([&] { ++enable; });
  e->OnStartEvent.AddListener([&] { ++start; });
  e->OnDisableEvents.AddListener([&] { ++disable; });
  // A persistent listener names its target and method as data; here it calls SetActive(false) on
  // target, which the last check confirms.
  e->OnDisableEvents.AddPersistentListener({Ref<Object>(target), "SetActive", false});
  g->SetActive(true);
  Step();
  // Off and on again adds one disable and a second enable, while awake and start stay at one for
  // the object's whole life.
  g->SetActive(false);
  g->SetActive(true);
  Step();
  EXPECT_EQ(awake, 1);
  EXPECT_EQ(enable, 2);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(disable, 1);
  EXPECT_FALSE(target->ActiveSelf());
}

}  // namespace
