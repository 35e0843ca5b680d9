// Timed routines and delayed calls: clocks, ownership, stopping and results.
#include <gtest/gtest.h>

#include <map>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Runner and the other behaviours here record what happens to them, and the tests step the world
// and compare those records. A routine runs straight away when StartCoroutine takes it, pauses at
// each co_await, and is resumed by later frames. Routines belong to the behaviour that started
// them, so stopping, deactivating or destroying the owner is tested through the counters and logs
// it leaves. Time scale is a static setting that several tests change in the middle.
class Runner : public Behaviour {
  ENGINE_TYPE(Runner, Behaviour)
 public:
  std::vector<std::string> log;
  int ticks = 0;
  bool flag = false;

  Routine Scaled(float s) {
    log.push_back("begin");
    co_await WaitForSeconds(s);
    log.push_back("scaled");
  }
  Routine Real(float s) {
    co_await WaitForSecondsRealtime(s);
    log.push_back("real");
  }
  // Adds one tick at the start and one for each resumed frame, so a count that stands still means
  // the routine has ended.
  Routine Forever() {
    while (true) {
      ++ticks;
      co_await NextFrame();
    }
  }
  // A child routine with a result: Parent stays suspended in its co_await until the co_return
  // passes 42 up.
  BasicRoutine<int> Answer() {
    co_await NextFrame();
    co_return 42;
  }
  Routine Parent() {
    const int v = co_await Answer();
    log.push_back("child gave " + std::to_string(v));
    co_await WaitUntil([this] { return flag; });
    log.push_back("flag");
  }
  // Stops its own owner's routines while it is itself running. Execution carries on to the next
  // co_await, and the line after that must not be reached.
  Routine StopsItself() {
    log.push_back("a");
    StopAllCoroutines();
    co_await NextFrame();
    log.push_back("never");
  }

  int calls = 0;
  void Ping() { ++calls; }
  // Registers Ping under its name, which is how Invoke and InvokeRepeating find it.
  static void Reflect(TypeBuilder<Runner>& t) { t.Operation("Ping", &Runner::Ping); }
};

// Starts routines from each place a frame offers (Update, LateUpdate, and a routine resuming) and
// notes the frame each one starts and resumes in.
class FrameNoter : public Behaviour {
  ENGINE_TYPE(FrameNoter, Behaviour)
 public:
  std::vector<std::pair<std::string, uint64_t>> seen;
  bool started = false;

  Routine Noted(std::string name) {
    seen.emplace_back(name + " start", Time::FrameCount());
    co_await NextFrame();
    seen.emplace_back(name + " resume", Time::FrameCount());
  }
  Routine Starter() {
    co_await NextFrame();
    // Runs while a routine is being resumed, so a scheduler that walked newly added entries in the
    // same pass would resume the new one too early.
    StartCoroutine(Noted("from a routine"));
  }
  void Update() override {
    if (started) return;
    started = true;
    StartCoroutine(Noted("from Update"));
    StartCoroutine(Starter());
  }
  void LateUpdate() override {
    // The size is 1 only after Update has started its routine in the first frame; starting this
    // one adds a second entry, so it happens once.
    if (seen.size() == 1) StartCoroutine(Noted("from LateUpdate"));
  }
  static void Reflect(TypeBuilder<FrameNoter>&) {}
};

class RoutineTest : public bctest::WorldFixture {
 protected:
  Runner* Make() { return world().CreateGameObject("runner")->AddComponent<Runner>(); }
};

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroWhileRealWaitsGoOn) {
  Runner* r = Make();
  r->StartCoroutine(r->Scaled(0.5f));
  r->StartCoroutine(r->Real(0.5f));
  EXPECT_EQ(r->log, std::vector<std::string>{"begin"}) << "a routine runs at once up to its first wait";
  Time::SetTimeScale(0);
  StepSeconds(1.0);
  EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "real"}));
  Time::SetTimeScale(1);
  // Only scaled time counts here: 0.45 s is still short of the 0.5 s wait, and the 0.1 s that
  // follows carries it past.
  StepSeconds(0.45);
  EXPECT_EQ(r->log.size(), 2u);
  StepSeconds(0.1);
  EXPECT_EQ(r->log.back(), "scaled");
}

TEST_F(RoutineTest, ARoutineStartedDuringAFrameResumesInTheNextOneNotTheSame) {
  FrameNoter* n = world().CreateGameObject("noter")->AddComponent<FrameNoter>();
  // The routine begun by Starter starts in the second frame and resumes in the third, so four
  // frames are enough for all.
  Step(4);
  std::map<std::string, uint64_t> at(n->seen.begin(), n->seen.end());
  // Three routines with a start and a resume each make six distinct keys.
  ASSERT_EQ(at.size(), 6u) << "every routine started and resumed";
  for (const char* from : {"from Update", "from LateUpdate", "from a routine"}) {
    SCOPED_TRACE(from);
    EXPECT_EQ(at[std::string(from) + " resume"], at[std::string(from) + " start"] + 1);
  }
}

TEST_F(RoutineTest, RoutinesYieldResultsAndWaitOnPredicates) {
  Runner* r = Make();
  r->StartCoroutine(r->Parent());
  // One frame lets Answer return; Parent then goes straight on to wait for the flag.
  Step(2);
  EXPECT_EQ(r->log, std::vector<std::string>{"child gave 42"});
  Step(3);
  EXPECT_EQ(r->log.size(), 1u);
  r->flag = true;
  Step();
  EXPECT_EQ(r->log.back(), "flag");
  EXPECT_EQ(world().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, DeactivationAndDestructionEndTheOwnersRoutines) {
  struct Case {
    const char* name;
    void (*act)(World&, Runner*);
  };
  const Case cases[] = {
      {"deactivate", [](World&, Runner* r) { r->GetGameObject().SetActive(false); }},
      {"deactivate parent",
       [](World& w, Runner* r) {
         GameObject* p = w.CreateGameObject("parent");
         r->GetTransform().SetParent(&p->GetTransform());
         p->SetActive(false);
       }},
      {"destroy", [](World& w, Runner* r) { w.Destroy(&r->GetGameObject()); }},
      {"stop all", [](World&, Runner* r) { r->StopAllCoroutines(); }},
  };
  for (const Case& c : cases) {
    Runner* r = Make();
    r->StartCoroutine(r->Forever());
    Step(3);
    const int before = r->ticks;
    // The destroy case frees the runner, so the handle tells whether r may still be read after the
    // step.
    const Ref<Runner> alive(r);
    c.act(world(), r);
    Step();
    if (alive) {
      EXPECT_EQ(r->ticks, before) << c.name;
      // Turning the behaviour off alone does not stop routines; re-activation does not restart them.
      r->GetGameObject().SetActive(true);
      // In the parent case the runner stays inactive until its parent is active again, and the
      // check for restarted routines would then prove nothing.
      if (r->GetTransform().Parent()) r->GetTransform().Parent()->GetGameObject().SetActive(true);
      Step(2);
      EXPECT_EQ(r->ticks, before) << c.name;
    }
  }
  // All four runners shared this world, so zero covers every case, including the destroyed one
  // whose ticks could not be read.
  EXPECT_EQ(world().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutinesRunning) {
  Runner* r = Make();
  r->StartCoroutine(r->Forever());
  r->SetEnabled(false);
  Step(3);
  // One tick on starting plus one for each of the three frames.
  EXPECT_EQ(r->ticks, 4);
}

TEST_F(RoutineTest, StopOneLeavesTheOthersAndAStopFromInsideIsSafe) {
  Runner* r = Make();
  RoutineHandle a = r->StartCoroutine(r->Forever());
  r->StartCoroutine(r->Scaled(0.1f));
  EXPECT_TRUE(IsRoutineRunning(a));
  r->StopCoroutine(a);
  EXPECT_FALSE(IsRoutineRunning(a));
  StepSeconds(0.2);
  EXPECT_EQ(r->log.back(), "scaled");
  // The single tick came from starting; after the stop no frame added another.
  EXPECT_EQ(r->ticks, 1);
  Runner* s = Make();
  s->StartCoroutine(s->StopsItself());
  Step(2);
  EXPECT_EQ(s->log, std::vector<std::string>{"a"});
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectLogsAndDoesNothing) {
  Runner* r = Make();
  r->GetGameObject().SetActive(false);
  // Calling Forever only creates the routine. StartCoroutine refuses it with a handle that tests
  // false, so the body never begins and ticks stays 0.
  EXPECT_FALSE(r->StartCoroutine(r->Forever()));
  EXPECT_TRUE(Logged("inactive"));
  EXPECT_EQ(r->ticks, 0);
}

TEST_F(RoutineTest, DelayedCallsRunInScaledTimeRepeatCancelAndDieWithTheirObject) {
  Runner* r = Make();
  r->Invoke("Ping", 0.5f);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  Time::SetTimeScale(0);
  StepSeconds(1);
  EXPECT_EQ(r->calls, 0);
  Time::SetTimeScale(1);
  StepSeconds(0.6);
  EXPECT_EQ(r->calls, 1);
  EXPECT_FALSE(r->IsInvoking("Ping"));

  r->InvokeRepeating("Ping", 0.1f, 0.25f);
  StepSeconds(1.0);  // at 0.1, 0.35, 0.6, 0.85
  // One call from the earlier Invoke plus four repeats; the next repeat would be due at 1.1 s.
  EXPECT_EQ(r->calls, 5);
  r->CancelInvoke("Ping");
  StepSeconds(1.0);
  EXPECT_EQ(r->calls, 5);

  r->Invoke("NoSuchOperation", 0);
  EXPECT_TRUE(Logged("NoSuchOperation"));
  r->Invoke("Ping", 0.2f);
  world().Destroy(&r->GetGameObject());
  StepSeconds(0.5);  // must not call into the freed object
}

class Counter : public Behaviour {
  ENGINE_TYPE(Counter, Behaviour)
 public:
  int fixed = 0;
  float seen = 0;
  void FixedUpdate() override {
    ++fixed;
    seen = Time::DeltaTime();
  }
};

TEST_F(RoutineTest, FixedStepsFollowScaledTimeAndAreCapped) {
  auto* c = world().CreateGameObject("c")->AddComponent<Counter>();
  StepSeconds(1.0);
  // Steps of 0.02 s make 50 in a second, and one either way allows for how frames line up with
  // them.
  EXPECT_NEAR(c->fixed, 50, 1);
  EXPECT_FLOAT_EQ(c->seen, 0.02f) << "inside FixedUpdate the frame time is the fixed step";
  Time::SetTimeScale(0);
  const int before = c->fixed;
  StepSeconds(1.0);
  EXPECT_EQ(c->fixed, before);
  Time::SetTimeScale(1);
  c->fixed = 0;
  world().Frame(5.0f);  // one long frame: clamped by the maximum frame time
  // Unclamped, 5 s would be 250 steps; 17 steps are only 0.34 s.
  EXPECT_LE(c->fixed, 17);
}

}  // namespace
