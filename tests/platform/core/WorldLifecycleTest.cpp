// Lifecycle order, activation, destruction and handles of the world.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Drives a world through creation, activation, destruction and cloning, and checks which hooks
// run, in what order, and when handles turn empty. Recorder components append "label:hook" strings
// to the vector g_events points at; LifecycleTest owns that vector and connects it for its own
// lifetime. Tests compare the whole list or look up positions with IndexOf, and clear the list
// first when only later hooks matter.
std::vector<std::string>* g_events = nullptr;

class Recorder : public Behaviour {
  ENGINE_TYPE(Recorder, Behaviour)
 public:
  std::string label;
  Ref<GameObject> spawnOnStart;
  void Note(const std::string& what) {
    if (g_events) g_events->push_back(label + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  // Instantiate copies the label, as the clone test shows, so a copy records its hooks under the
  // template's label.
  static void Reflect(TypeBuilder<Recorder>& t) { t.Field("label", &Recorder::label); }
};

class LifecycleTest : public bctest::WorldFixture {
 protected:
  LifecycleTest() { g_events = &events; }
  // A derived destructor runs before its members and its base are destroyed. Hooks that fire while
  // the base fixture ends the world therefore find null in Note and record nothing, instead of
  // writing to a dead vector.
  ~LifecycleTest() override { g_events = nullptr; }
  Recorder* Make(const std::string& label, Transform* parent = nullptr) {
    GameObject* g = world().CreateGameObject(label, parent);
    auto* r = g->AddComponent<Recorder>();
    // The label is set only after AddComponent returns, so a hook that runs inside that call is
    // recorded with an empty label. Tests that need Awake under its label use a batch or an
    // inactive object.
    r->label = label;
    return r;
  }
  // Gives the position of the first match, or -1 if there is none. To prove an order, also check
  // that the earlier event was found, since -1 is less than every real position.
  int IndexOf(const std::string& e) const {
    auto it = std::find(events.begin(), events.end(), e);
    return it == events.end() ? -1 : static_cast<int>(it - events.begin());
  }
  std::vector<std::string> events;
};

TEST_F(LifecycleTest, ABatchGetsEveryAwakeBeforeAnyStartAndStartBeforeTheFirstUpdate) {
  world().BeginBatch();
  GameObject* a = world().CreateGameObject("a");
  a->AddComponent<Recorder>()->label = "a";
  GameObject* b = world().CreateGameObject("b");
  b->AddComponent<Recorder>()->label = "b";
  EXPECT_TRUE(events.empty()) << "hooks are held back while the batch is open";
  world().EndBatch();
  Step();
  // Awake and OnEnable run as a pair for each object, while Start and Update each pass over both
  // objects. So a's Start can count on b's Awake, but a's OnEnable cannot.
  const std::vector<std::string> expected = {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable",
                                             "a:Start", "b:Start",    "a:Update", "b:Update"};
  EXPECT_EQ(events, expected);
}

TEST_F(LifecycleTest, AnObjectCreatedInactiveIsInitialisedOnFirstActivation) {
  GameObject* g = world().CreateGameObject("g");
  // Switched off before the component is added, so that even Awake has to wait for the activation
  // below.
  g->SetActive(false);
  g->AddComponent<Recorder>()->label = "g";
  Step(3);
  EXPECT_TRUE(events.empty());
  g->SetActive(true);
  Step();
  const std::vector<std::string> expected = {"g:Awake", "g:OnEnable", "g:Start", "g:Update"};
  EXPECT_EQ(events, expected);
}

TEST_F(LifecycleTest, DeactivatingAParentReachesTheWholeSubtreeOnce) {
  Recorder* parent = Make("p");
  Make("c", &parent->GetTransform());
  Step();
  // Drops the hooks of creation and the first frame, so the counts start at zero: 2 after
  // switching off, 4 after switching on.
  events.clear();
  parent->GetGameObject().SetActive(false);
  EXPECT_EQ(IndexOf("p:OnDisable") >= 0, true);
  EXPECT_EQ(IndexOf("c:OnDisable") >= 0, true);
  EXPECT_EQ(events.size(), 2u);
  Step();
  EXPECT_EQ(events.size(), 2u) << "no Update while inactive";
  parent->GetGameObject().SetActive(true);
  EXPECT_EQ(events.size(), 4u) << "OnEnable again, no second Awake";
  EXPECT_EQ(IndexOf("c:Awake"), -1);
}

TEST_F(LifecycleTest, HandlesReadEmptyOnlyAfterTheEndOfFrameDestroy) {
  Recorder* r = Make("r");
  Ref<Recorder> handle(r);
  Ref<GameObject> object(&r->GetGameObject());
  Step();
  world().Destroy(&r->GetGameObject());
  EXPECT_TRUE(handle) << "destroy is deferred to the end of the frame";
  // The raw pointer may still be used here, but not after the next Step, when only the handles can
  // tell that the object is gone.
  EXPECT_TRUE(r->IsBeingDestroyed());
  Step();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(object);
  EXPECT_GE(IndexOf("r:OnDisable"), 0);
  EXPECT_GT(IndexOf("r:OnDestroy"), IndexOf("r:OnDisable"));
  // The slot is reused by a new object, the old handle stays empty.
  Make("s");
  EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, HandlesOfAnEarlierWorldReadEmpty) {
  Ref<Recorder> handle(Make("old"));
  EXPECT_TRUE(handle);
  Restart();
  // Gives the new world an object of the same type, which a handle that only remembered a position
  // could mistake for the old one.
  Make("new");
  EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
  Recorder* r = Make("r");
  Ref<Recorder> handle(r);
  world().Destroy(&r->GetGameObject(), 0.5f);
  // 0.45 stays short of the 0.5 delay and 0.45 + 0.1 = 0.55 is past it, which leaves room for
  // frame rounding on both sides.
  StepSeconds(0.45);
  EXPECT_TRUE(handle);
  StepSeconds(0.1);
  EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, DestroyImmediateDeliversHooksAtOnce) {
  Recorder* r = Make("r");
  Ref<Recorder> handle(r);
  // No Step runs in this test, so the empty handle and OnDestroy come from the call itself, and
  // Start never had a frame to run in.
  world().DestroyImmediate(r);
  EXPECT_FALSE(handle);
  EXPECT_GE(IndexOf("r:OnDestroy"), 0);
  EXPECT_EQ(IndexOf("r:Start"), -1);
}

// Holds the kinds of reference that cloning must tell apart: one into the copied tree, one beyond
// it and one to the component itself, plus a plain value.
class Linker : public Behaviour {
  ENGINE_TYPE(Linker, Behaviour)
 public:
  Ref<GameObject> inside;
  Ref<Transform> outside;
  Ref<Linker> self;
  int value = 0;
  static void Reflect(TypeBuilder<Linker>& t) {
    t.Field("inside", &Linker::inside).Field("outside", &Linker::outside).Field("self", &Linker::self).Field("value", &Linker::value);
  }
};

TEST_F(LifecycleTest, InstantiateRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
  GameObject* outsider = world().CreateGameObject("outsider");
  GameObject* templ = world().CreateGameObject("Box");
  GameObject* lid = world().CreateGameObject("Lid", &templ->GetTransform());
  lid->GetTransform().SetLocalPosition({0, 1, 0});
  auto* link = templ->AddComponent<Linker>();
  link->inside = Ref<GameObject>(lid);
  link->outside = Ref<Transform>(&outsider->GetTransform());
  link->self = Ref<Linker>(link);
  link->value = 7;
  templ->AddComponent<Recorder>()->label = "tmpl";
  events.clear();

  GameObject* copy = world().Instantiate(*templ, Vector3(5, 0, 0), math::Euler(0, 90, 0));
  EXPECT_EQ(copy->Name(), "Box(Clone)");
  auto* copied = copy->GetComponent<Linker>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->value, 7);
  EXPECT_EQ(copied->inside.Get(), &copy->GetTransform().Find("Lid")->GetGameObject());
  EXPECT_NE(copied->inside.Get(), lid);
  EXPECT_EQ(copied->outside.Get(), &outsider->GetTransform());
  EXPECT_EQ(copied->self.Get(), copied);
  // The lid's local (0,1,0) lies on the y axis, so the 90 degree turn leaves it alone: (5,0,0) +
  // (0,1,0) = (5,1,0).
  EXPECT_NEAR(glm::distance(copy->GetTransform().Find("Lid")->Position(), Vector3(5, 1, 0)), 0.0f, 1e-5f);
  // The copy's label field was copied, and its creation hooks ran for the copy only.
  EXPECT_EQ(copy->GetComponent<Recorder>()->label, "tmpl");
  // The label is already in place when the copy's Awake runs, so fields are copied before hooks.
  // Start is absent because no Step follows.
  EXPECT_EQ(events, (std::vector<std::string>{"tmpl:Awake", "tmpl:OnEnable"}));
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
  Recorder* r = Make("r");
  r->GetGameObject().SetActive(false);
  EXPECT_EQ(world().FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(world().FindObjectOfType<Recorder>(true), r);
}

}  // namespace
