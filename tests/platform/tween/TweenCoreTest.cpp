// Tween timing: progress, delay, loops, relative and "from" starts, callbacks, the handle controls,
// and which clock tweens and routines follow at time scale 0.
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Drives tweens through a world one fixed frame at a time and compares the tweened number with
// what the elapsed time predicts. Value builds a tween whose getter and setter work on the
// fixture's own value, so a test can change the start by assigning value and can tell from writes
// whether the tween touched it. Creating a tween normally writes nothing; progress comes from
// Step, while calls such as Restart, Rewind, Complete and Goto act at once. Later tests cover
// stale handles, callbacks that alter the running set, and the scaled and real clocks.
class TweenTiming : public bctest::WorldFixture {
 public:
  // Eighths of a second add up exactly, so frame counts map onto tween times without rounding.
  TweenTiming() { SetFrameTime(0.125f); }

  // A number tweened through a getter and a setter, linear so values are easy to predict.
  Tween Value(float to, float duration) {
    // The empty first argument means no target object, so no object's death can end this tween.
    return tween::To<float>(
               {}, [this] { return value; },
               [this](const float& v) {
                 value = v;
                 // Counted in the setter alone, so a test that assigns value directly does not
                 // disturb the count.
                 ++writes;
               },
               to, duration)
        .SetEase(Ease::Linear);
  }

  float value = 0;
  int writes = 0;
};

TEST_F(TweenTiming, ALinearTweenIsHalfwayAtHalfTimeAndEndsExactlyOnItsLastFrame) {
  int completes = 0;
  Tween t = Value(10, 1).OnComplete([&] { ++completes; });
  Step(4);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
  // Seven of the eight frames have passed: 10 * 0.875 = 8.75, and completion must not fire early.
  Step(3);
  EXPECT_FLOAT_EQ(value, 8.75f);
  EXPECT_EQ(completes, 0);
  Step();
  // An exact comparison on purpose: the last frame must land on the end value itself, with no
  // rounding left over.
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive()) << "finished tweens are removed by default";
  const int writesAtEnd = writes;
  Step(5);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(writes, writesAtEnd);
}

TEST_F(TweenTiming, ADelayLeavesTheValueAloneAndTheStartValueIsReadWhenItEnds) {
  value = 3;
  int plays = 0, starts = 0;
  uint64_t playFrame = 0;
  Tween t = Value(7, 1).SetDelay(0.5f).OnPlay([&] {
    ++plays;
    playFrame = Time::FrameCount();
  });
  t.OnStart([&] { ++starts; });
  value = 5;  // changed after creation, before the tween starts
  Step(3);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(plays, 0);
  EXPECT_TRUE(t.IsPlaying()) << "waiting out a delay counts as playing";
  // The fourth frame uses up the 0.5 s delay, so play and start fire here, yet progress is still 0
  // and the value stays at its start.
  Step();
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(playFrame, 4u);
  EXPECT_FLOAT_EQ(value, 5);
  Step(4);
  // Halfway from 5 to 7. Had the start been read at creation, it would be halfway from 3 to 7,
  // which is 5.
  EXPECT_FLOAT_EQ(value, 6);
  Step(4);
  EXPECT_FLOAT_EQ(value, 7);
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(starts, 1);
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  std::vector<float> every;  // the value after each half second
};

// At a loop boundary Restart already shows the next loop's start, so 1 s reads 0 and not 10; after
// the last loop there is nothing to restart and it stays at 10. An even yoyo count ends back at 0,
// and each incremental loop begins where the one before ended.
TEST_F(TweenTiming, LoopsRestartYoyoAndIncrementFromWhereTheyShould) {
  // A linear 0 -> 10 tween of 1 s, sampled every half second for 3.5 s.
  const std::vector<LoopCase> cases = {
      {"restart x3", 3, LoopType::Restart, {5, 0, 5, 0, 5, 10, 10}},
      {"yoyo x3", 3, LoopType::Yoyo, {5, 10, 5, 0, 5, 10, 10}},
      {"yoyo x2 ends at the start", 2, LoopType::Yoyo, {5, 10, 5, 0, 0, 0, 0}},
      {"incremental x3", 3, LoopType::Incremental, {5, 10, 15, 20, 25, 30, 30}},
      {"endless yoyo", -1, LoopType::Yoyo, {5, 10, 5, 0, 5, 10, 5}},
      {"endless incremental", -1, LoopType::Incremental, {5, 10, 15, 20, 25, 30, 35}},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The getter supplies the start value, so what the previous case left behind would shift this
    // whole case.
    value = 0;
    int steps = 0, completes = 0;
    Tween t = Value(10, 1).SetLoops(c.loops, c.type);
    t.OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    for (size_t i = 0; i < c.every.size(); ++i) {
      Step(4);
      EXPECT_NEAR(value, c.every[i], 1e-4) << "at " << 0.5 * (i + 1) << " s";
    }
    if (c.loops > 0) {
      EXPECT_EQ(steps, c.loops);
      EXPECT_EQ(completes, 1);
      EXPECT_FALSE(t.IsActive());
    } else {
      // Loops end at 1, 2 and 3 s within the 3.5 s sampled, and an endless tween does not
      // complete.
      EXPECT_EQ(steps, 3);
      EXPECT_EQ(completes, 0);
      EXPECT_TRUE(t.IsPlaying());
      // The callbacks hold references to this iteration's counters, so an endless tween has to be
      // gone before they leave scope.
      t.Kill();
    }
  }
}

TEST_F(TweenTiming, RelativeAndFromPickTheirEndsFromTheValueAtTheRightMoment) {
  struct Case {
    const char* name;
    // Takes the fixture as an argument because these captureless lambdas need its value and its
    // Value method.
    std::function<Tween(TweenTiming&)> make;
    float rightAway;
    float atEnd;
  };
  const std::vector<Case> cases = {
      {"relative adds to the start", [](TweenTiming& f) { return f.Value(3, 1).SetRelative(); }, 2, 5},
      {"relative reads the start after the delay",
       [](TweenTiming& f) {
         Tween t = f.Value(3, 1).SetRelative().SetDelay(0.25f);
         // Stands in for something moving the value during the delay: the end becomes 4 + 3 = 7,
         // not 2 + 3 = 5.
         f.value = 4;
         return t;
       },
       4, 7},
      {"from jumps to the given value at once and comes back",
       [](TweenTiming& f) { return f.Value(8, 1).From(); }, 8, 2},
      {"relative from starts offset from the current value",
       [](TweenTiming& f) { return f.Value(3, 1).From(true); }, 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value = 2;
    c.make(*this);
    // No frame has run yet, so this catches what creation alone does: "from" writes its start at
    // once (8, or 2 + 3 = 5 when relative), the others leave the value alone.
    EXPECT_FLOAT_EQ(value, c.rightAway);
    StepSeconds(1.5);
    EXPECT_FLOAT_EQ(value, c.atEnd);
  }
}

TEST_F(TweenTiming, StartFiresOnceWhilePlayFiresOnEveryPlayAfterAPauseOrRestart) {
  int plays = 0, starts = 0, updates = 0;
  Tween t = Value(10, 1);
  t.OnPlay([&] { ++plays; }).OnStart([&] { ++starts; }).OnUpdate([&] { ++updates; });
  Step(2);
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(updates, 2);
  t.Pause();
  Step(3);
  EXPECT_FLOAT_EQ(value, 2.5f) << "paused tweens hold still";
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Step();
  EXPECT_EQ(plays, 2);
  // Three played frames give 3 * 1.25; the three paused ones add nothing.
  EXPECT_FLOAT_EQ(value, 3.75f);
  t.Restart();
  EXPECT_FLOAT_EQ(value, 0) << "restart goes back to the start at once";
  Step();
  EXPECT_EQ(plays, 3);
  EXPECT_EQ(starts, 1);
  EXPECT_FLOAT_EQ(value, 1.25f);
}

TEST_F(TweenTiming, RewindCompleteAndKillLeaveTheValueWhereTheySay) {
  int completes = 0;
  // Auto-kill is off so the same handle can still be restarted after Complete.
  Tween t = Value(10, 1).SetAutoKill(false).OnComplete([&] { ++completes; });
  Step(4);
  t.Rewind();
  EXPECT_FLOAT_EQ(value, 0);
  Step(4);
  EXPECT_FLOAT_EQ(value, 0) << "a rewound tween waits for Play";
  t.Play();
  Step(2);
  EXPECT_FLOAT_EQ(value, 2.5f);
  t.Complete();
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(t.IsActive()) << "without auto-kill a finished tween stays";
  EXPECT_TRUE(t.IsComplete());
  t.Restart();
  Step(2);
  EXPECT_FLOAT_EQ(value, 2.5f);
  t.Kill();
  Step(4);
  EXPECT_FLOAT_EQ(value, 2.5f) << "a plain kill stops where it is";
  EXPECT_EQ(completes, 1);

  // The start is the 2.5 left by the killed tween; Kill(true) differs from the plain kill above by
  // jumping to 20 and firing OnComplete.
  Tween u = Value(20, 1).OnComplete([&] { ++completes; });
  Step();
  u.Kill(true);
  EXPECT_FLOAT_EQ(value, 20) << "kill with complete jumps to the end";
  EXPECT_EQ(completes, 2);
  EXPECT_FALSE(u.IsActive());
}

TEST_F(TweenTiming, GotoJumpsWithoutCallbacksAndKeepsItPausedUnlessAsked) {
  int updates = 0;
  Tween t = Value(10, 2).OnUpdate([&] { ++updates; });
  t.Goto(0.5f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_EQ(updates, 0);
  Step(4);
  EXPECT_FLOAT_EQ(value, 2.5f);
  // Jumps to 1 s of 2 and plays on, so four more frames reach 1.5 s and 10 * 0.75 = 7.5.
  t.Goto(1.0f, true);
  Step(4);
  EXPECT_FLOAT_EQ(value, 7.5f);
}

TEST_F(TweenTiming, AZeroLengthTweenEndsInItsFirstFrame) {
  int completes = 0;
  Value(4, 0).OnComplete([&] { ++completes; });
  EXPECT_EQ(writes, 0);
  Step();
  EXPECT_FLOAT_EQ(value, 4);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTiming, AHandleOutlivesItsTweenAndNeverReachesTheNextTweenInItsSlot) {
  Tween first = Value(1, 0.25f);
  Step(3);
  EXPECT_FALSE(first.IsActive());
  Tween second = Value(5, 1);
  first.Kill();
  first.Pause();
  first.Complete();
  // If this reached the second tween, InBack would put it below 1 at halfway instead of at 3.
  first.SetLoops(3).SetEase(Ease::InBack);
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_FALSE(first == second);
  Step(4);
  EXPECT_NEAR(value, 3, 1e-5) << "from 1 towards 5, halfway";
  Tween none;
  EXPECT_FALSE(none.IsActive());
  none.Restart();  // a default handle is inert too
}

TEST_F(TweenTiming, CallbacksMayKillAndStartTweensInTheMiddleOfThePass) {
  float other = 0;
  Tween victim = tween::To<float>(
      {}, [&] { return other; }, [&](const float& v) { other = v; }, 100, 10);
  int chained = 0;
  // Runs inside the tween pass, so killing one tween and adding another must not upset the walk
  // over the rest.
  Value(1, 0.25f).OnComplete([&] {
    victim.Kill();
    Value(2, 0.25f).OnComplete([&] { ++chained; });
  });
  Step(2);
  EXPECT_FALSE(victim.IsActive());
  // Taken as a snapshot because the victim may or may not have been written earlier in the frame
  // that killed it.
  const float otherWhenKilled = other;
  Step(3);
  EXPECT_EQ(other, otherWhenKilled);
  EXPECT_EQ(chained, 1);
  EXPECT_FLOAT_EQ(value, 2);
}

// Two routines that differ just in the clock they wait on, each raising its flag after half a
// second of that clock.
class Waiter : public Behaviour {
  ENGINE_TYPE(Waiter, Behaviour)
 public:
  bool scaledDone = false;
  bool realDone = false;
  Routine WaitScaled() {
    co_await WaitForSeconds(0.5f);
    scaledDone = true;
  }
  Routine WaitReal() {
    co_await WaitForSecondsRealtime(0.5f);
    realDone = true;
  }
};

TEST_F(TweenTiming, AtTimeScaleZeroOnlyRealTimeTweensAndWaitsMoveOn) {
  auto* waiter = world().CreateGameObject("Waiter")->AddComponent<Waiter>();
  Time::SetTimeScale(0);
  waiter->StartCoroutine(waiter->WaitScaled());
  waiter->StartCoroutine(waiter->WaitReal());
  Tween scaled = Value(10, 1);
  float real = 0;
  // SetUpdate(true) puts this tween on real time, so its 0.5 s runs out within the eight frames
  // below.
  Tween unscaled = tween::To<float>(
                       {}, [&] { return real; }, [&](const float& v) { real = v; }, 1, 0.5f)
                       .SetUpdate(true);
  Step(8);
  EXPECT_EQ(writes, 0) << "a scaled tween does not even start at time scale 0";
  EXPECT_TRUE(scaled.IsPlaying());
  EXPECT_FALSE(waiter->scaledDone);
  EXPECT_FLOAT_EQ(real, 1);
  EXPECT_FALSE(unscaled.IsActive());
  EXPECT_TRUE(waiter->realDone);

  Time::SetTimeScale(1);
  // Half a second of scaled time finishes the 0.5 s wait and half the tween, which shows that the
  // frozen second counted for neither.
  Step(4);
  EXPECT_TRUE(waiter->scaledDone);
  EXPECT_FLOAT_EQ(value, 5);
}

}  // namespace
