// Scene events and multicast callbacks: listener semantics.
#include "platform/core/SceneEvent.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class Target : public Behaviour {
  ENGINE_TYPE(Target, Behaviour)
 public:
  std::vector<std::string> calls;
  void Plain() { calls.push_back("plain"); }
  void WithInt(int v) { calls.push_back("int " + std::to_string(v)); }
  void WithText(std::string s) { calls.push_back("text " + s); }
  void WithObject(GameObject* g) { calls.push_back(std::string("object ") + (g ? g->Name() : "null")); }
  static void Reflect(TypeBuilder<Target>& t) {
    t.Operation("Plain", &Target::Plain)
        .Operation("WithInt", &Target::WithInt)
        .Operation("WithText", &Target::WithText)
        .Operation("WithObject", &Target::WithObject);
  }
};

using SceneEventTest = bctest::WorldFixture;

TEST_F(SceneEventTest, PersistentListenersRunFirstAndSurviveRemoveAll) {
  Target* t = world().CreateGameObject("t")->AddComponent<Target>();
  GameObject* other = world().CreateGameObject("other");
  SceneEvent e;
  e.Invoke();  // nothing bound: nothing happens
  e.AddPersistentListener({Ref<Object>(t), "WithInt", 3});
  e.AddPersistentListener({Ref<Object>(t), "WithObject", Ref<Object>(other)});
  int runtime = 0;
  const ListenerId id = e.AddListener([&] { ++runtime; });
  e.AddListener([&] { t->Plain(); });
  e.Invoke();
  EXPECT_EQ(t->calls, (std::vector<std::string>{"int 3", "object other", "plain"}));
  EXPECT_EQ(runtime, 1);
  e.RemoveListener(id);
  e.Invoke();
  EXPECT_EQ(runtime, 1);
  e.RemoveAllListeners();
  t->calls.clear();
  e.Invoke();
  EXPECT_EQ(t->calls, (std::vector<std::string>{"int 3", "object other"})) << "scene-data listeners stay";
}

TEST_F(SceneEventTest, ASharedEventServesEveryHolderAndCloneIsIndependent) {
  SceneEvent arrival;
  SceneEvent heldByCustomer = arrival;  // shared by reference
  int n = 0;
  arrival.AddListener([&] { ++n; });
  heldByCustomer.Invoke();
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(heldByCustomer.SharesWith(arrival));
  SceneEvent copy = arrival.Clone();
  copy.AddListener([&] { n += 10; });
  arrival.Invoke();
  EXPECT_EQ(n, 2);
}

TEST_F(SceneEventTest, ListenersOnDestroyedTargetsAreSkipped) {
  Target* t = world().CreateGameObject("t")->AddComponent<Target>();
  SceneEvent e;
  e.AddPersistentListener({Ref<Object>(t), "Plain", std::monostate{}});
  world().DestroyImmediate(&t->GetGameObject());
  e.Invoke();
  EXPECT_FALSE(Logged("no operation"));
}

TEST_F(SceneEventTest, GameObjectSetActiveIsCallableFromSceneData) {
  GameObject* panel = world().CreateGameObject("panel");
  SceneEvent e;
  e.AddPersistentListener({Ref<Object>(panel), "SetActive", false});
  e.Invoke();
  EXPECT_FALSE(panel->ActiveSelf());
}

struct Listener {
  std::vector<int>* out;
  int id;
  void OnTick() { out->push_back(id); }
  void OnOther() { out->push_back(-id); }
};

TEST(Multicast, AddTwiceCallsTwiceAndRemoveDeletesTheLastEqualEntry) {
  std::vector<int> out;
  Listener a{&out, 1}, b{&out, 2};
  Multicast<> m;
  EXPECT_TRUE(m.Empty());
  m.Invoke();
  m.Add(&a, &Listener::OnTick);
  m.Add(&b, &Listener::OnTick);
  m.Add(&a, &Listener::OnTick);
  m.Add(&a, &Listener::OnOther);
  m.Invoke();
  EXPECT_EQ(out, (std::vector<int>{1, 2, 1, -1}));
  out.clear();
  m.Remove(&a, &Listener::OnTick);  // the last (a, OnTick), after b
  m.Invoke();
  EXPECT_EQ(out, (std::vector<int>{1, 2, -1}));
  m.Remove(&b, &Listener::OnOther);  // not present: nothing changes
  EXPECT_EQ(m.Count(), 3u);
}

}  // namespace
