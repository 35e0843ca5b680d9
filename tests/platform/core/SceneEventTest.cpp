// Scene events and multicast callbacks: listener semantics.
#include "platform/core/SceneEvent.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Target records the calls it receives as text, so the tests can compare both the order and the
// arguments of what an event ran. SceneEvent is tested with two kinds of listener: persistent
// ones, which name a target, an operation and an argument, and runtime ones, which are callables
// with or without an owner. Multicast is tested after it with method pointers on plain structs and
// on behaviours. Much of the file destroys owners or changes lists between or during invokes,
// since a stale listener would then call into a dead object.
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
  // The operation is found by the name given in Reflect, and the argument is stored in the
  // listener, so Invoke needs none.
  e.AddPersistentListener({Ref<Object>(t), "WithInt", 3});
  e.AddPersistentListener({Ref<Object>(t), "WithObject", Ref<Object>(other)});
  int runtime = 0;
  const ListenerId id = e.AddListener([&] { ++runtime; });
  e.AddListener([&] { t->Plain(); });
  e.Invoke();
  // Plain comes last although it sits beside older entries: runtime listeners follow the
  // persistent ones.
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
  // The second invoke adds 1. Had the clone shared its list with the original, its listener would
  // have run too and made n 12.
  EXPECT_EQ(n, 2);
}

TEST_F(SceneEventTest, ListenersOnDestroyedTargetsAreSkipped) {
  Target* t = world().CreateGameObject("t")->AddComponent<Target>();
  SceneEvent e;
  // The monostate stands for an operation that takes no argument.
  e.AddPersistentListener({Ref<Object>(t), "Plain", std::monostate{}});
  world().DestroyImmediate(&t->GetGameObject());
  e.Invoke();
  // A dead target is passed over silently, which differs from a live target that lacks the named
  // operation.
  EXPECT_FALSE(Logged("no operation"));
}

TEST_F(SceneEventTest, GameObjectSetActiveIsCallableFromSceneData) {
  GameObject* panel = world().CreateGameObject("panel");
  SceneEvent e;
  e.AddPersistentListener({Ref<Object>(panel), "SetActive", false});
  e.Invoke();
  // SetActive was not registered in this test, so GameObject itself offers it as an operation,
  // taking the stored false.
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(SceneEventTest, AnOwnedListenerNeverRunsOnceItsOwnerIsDestroyed) {
  Target* kept = world().CreateGameObject("kept")->AddComponent<Target>();
  Target* doomed = world().CreateGameObject("doomed")->AddComponent<Target>();
  Target* later = world().CreateGameObject("later")->AddComponent<Target>();
  SceneEvent e;
  std::vector<std::string> ran;
  // The first listener destroys `later` mid-invoke: its listener must not run in that same pass.
  e.AddListener(kept, [&] {
    ran.push_back("kept");
    // Only the first call may do this, because `later` points to a destroyed object from then on.
    if (ran.size() == 1) world().DestroyImmediate(&later->GetGameObject());
  });
  const ListenerConnection doomedLink = e.AddListener(doomed, [&] { ran.push_back("doomed"); });
  const ListenerConnection laterLink = e.AddListener(later, [&] { ran.push_back("later"); });
  // The owner may be a GameObject as well as a component; both go when the object is destroyed.
  e.AddListener(&doomed->GetGameObject(), [&] { ran.push_back("doomed object"); });
  EXPECT_TRUE(doomedLink.Connected());

  world().Destroy(&doomed->GetGameObject());
  Step();  // destroyed at the end of the frame
  e.Invoke();
  EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
  EXPECT_FALSE(doomedLink.Connected());
  EXPECT_FALSE(laterLink.Connected());
  // Four listeners were added, and the owners of three are gone.
  EXPECT_EQ(e.RuntimeCount(), 1) << "listeners of destroyed owners leave the list";

  // A copy made before the owner went keeps that owner's listener just as dead.
  Target* other = world().CreateGameObject("other")->AddComponent<Target>();
  SceneEvent e2;
  e2.AddListener(other, [&] { ran.push_back("other"); });
  SceneEvent copy = e2.Clone();
  world().DestroyImmediate(&other->GetGameObject());
  copy.Invoke();
  e2.Invoke();
  // Neither event added to the one entry from before.
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(SceneEventTest, AConnectionEndsItsListenerAndOutlivesTheEventHarmlessly) {
  Target* t = world().CreateGameObject("t")->AddComponent<Target>();
  ListenerConnection link;
  int n = 0;
  {
    SceneEvent e;
    link = e.AddListener(t, [&] { ++n; });
    e.AddListener(t, [&] { n += 10; });
    link.Disconnect();
    EXPECT_FALSE(link.Connected());
    e.Invoke();
    EXPECT_EQ(n, 10);
    link = e.AddListener(t, [&] { ++n; });
    // A missing owner is refused: the listener is not added, the connection comes back unconnected
    // and a message is logged.
    EXPECT_EQ(e.AddListener(nullptr, [&] { n += 100; }).Connected(), false);
    EXPECT_TRUE(Logged("an owner that does not exist"));
  }
  EXPECT_FALSE(link.Connected()) << "the event is gone";
  link.Disconnect();  // harmless
  // The listener linked last was never invoked before its event went, so n keeps the 10 from the
  // single invoke.
  EXPECT_EQ(n, 10);
}

TEST_F(SceneEventTest, ListenersAddedOrRemovedDuringAnInvokeTakeEffectNextTime) {
  Target* t = world().CreateGameObject("t")->AddComponent<Target>();
  SceneEvent e;
  std::vector<int> ran;
  ListenerConnection second;
  e.AddListener(t, [&] {
    ran.push_back(1);
    second.Disconnect();
    // Every pass adds another such listener, yet the second pass runs only the one added by the
    // first.
    e.AddListener(t, [&] { ran.push_back(3); });
  });
  second = e.AddListener(t, [&] { ran.push_back(2); });
  e.Invoke();
  EXPECT_EQ(ran, (std::vector<int>{1, 2})) << "this pass runs the list it started with";
  ran.clear();
  e.Invoke();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

struct Listener {
  std::vector<int>* out;
  int id;
  void OnTick() { out->push_back(id); }
  // The negative sign shows in the output which of the two methods was called.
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
  // Removing the first equal entry instead would have given 2, 1, -1.
  EXPECT_EQ(out, (std::vector<int>{1, 2, -1}));
  // An entry matches only if both object and method agree; b was added with OnTick alone.
  m.Remove(&b, &Listener::OnOther);  // not present: nothing changes
  EXPECT_EQ(m.Count(), 3u);
}

class Ticker : public Behaviour {
  ENGINE_TYPE(Ticker, Behaviour)
 public:
  std::vector<std::string>* out = nullptr;
  void Tick() { out->push_back(Name()); }
};

TEST_F(SceneEventTest, MulticastHoldsWorldObjectsByHandleAndRebuildsOnlyOnChange) {
  std::vector<std::string> out;
  auto make = [&](const char* name) {
    Ticker* t = world().CreateGameObject(name)->AddComponent<Ticker>();
    t->out = &out;
    return t;
  };
  Ticker* a = make("a");
  Ticker* b = make("b");
  Multicast<> m;
  m.Add(a, &Ticker::Tick);
  m.Add(b, &Ticker::Tick);
  // The version is kept as an address and only compared, to tell whether the list has been built
  // anew.
  const void* built = m.Version();
  m.Invoke();
  m.Invoke();
  EXPECT_EQ(m.Version(), built) << "invoking does not copy the list";
  EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "a", "b"}));

  world().DestroyImmediate(&a->GetGameObject());
  Ticker* c = make("c");  // may take the freed memory of `a`
  out.clear();
  m.Invoke();
  // If entries were matched by raw address, a new object at the old address of `a` could be called
  // in its place.
  EXPECT_EQ(out, (std::vector<std::string>{"b"})) << "a destroyed object is never called";
  EXPECT_EQ(m.Count(), 1u);
  m.Add(c, &Ticker::Tick);
  EXPECT_NE(m.Version(), built);
  m.Remove(c, &Ticker::Tick);
  m.Remove(b, &Ticker::Tick);
  // `a` was never removed by hand; its dead entry does not keep the list from being empty.
  EXPECT_TRUE(m.Empty());
}

}  // namespace
