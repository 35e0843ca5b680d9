// Sequences: placement by append, join, insert and intervals; callbacks; loops; and what happens
// to a sequence when one of its targets dies or it is killed.
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Plays sequences of linear moves in a world whose frames last 0.125 s, so eight steps make one
// second and expected positions follow by simple proportion. Each test creates its objects, builds
// a sequence from tweens that have not started, then steps frames and compares positions, logs or
// counters with the timeline. The callbacks write to locals of the test by reference, so those
// locals must live as long as the sequence can still fire them.
class Sequences : public bctest::WorldFixture {
 protected:
  Sequences() { SetFrameTime(0.125f); }
  Tween X(Transform& t, float to, float duration) {
    return tween::LocalMoveX(t, to, duration).SetEase(Ease::Linear);
  }
  Transform& Make(const char* name) { return world().CreateGameObject(name)->GetTransform(); }
};

TEST_F(Sequences, ItemsRunAtTheirPlacesAndCallbacksFireOnceWhenReached) {
  Transform& a = Make("A");
  Transform& b = Make("B");
  Transform& c = Make("C");
  std::vector<std::string> events;
  Sequence s = tween::NewSequence();
  // Join shares the start of the tween appended before it and, being shorter, leaves the end at
  // 1.5 s, where the next append lands. Insert takes a time from the start of the sequence and
  // pushes nothing back.
  s.AppendInterval(0.5f)
      .Append(X(a, 1, 1))                                    // 0.5 .. 1.5
      .Join(X(b, 1, 0.5f))                                   // 0.5 .. 1.0
      .AppendCallback([&] { events.push_back("after a"); })  // 1.5
      .Insert(0, X(c, 1, 0.25f))                             // 0 .. 0.25
      .InsertCallback(0, [&] { events.push_back("begin"); });
  s.OnComplete([&] { events.push_back("complete"); });
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);

  Step(2);
  EXPECT_FLOAT_EQ(c.LocalPosition().x, 1);
  EXPECT_FLOAT_EQ(a.LocalPosition().x, 0);
  EXPECT_EQ(events, std::vector<std::string>{"begin"});
  // Eight frames in all, 1 s: a is half way through its second and b has just finished.
  Step(6);
  EXPECT_FLOAT_EQ(a.LocalPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(b.LocalPosition().x, 1);
  Step(4);
  EXPECT_FLOAT_EQ(a.LocalPosition().x, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "after a", "complete"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, ALaterTweenReadsItsStartWhenTheSequenceReachesIt) {
  Transform& t = Make("Topping");
  Sequence s = tween::NewSequence();
  s.Append(X(t, 4, 1)).Append(X(t, 0, 1));
  // 1.5 s is half way through the second move. Had that move read its start when it was created,
  // it would run from 0 to 0 and leave x at 0.
  Step(12);
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 2) << "halfway back from 4, not from 0";
}

TEST_F(Sequences, LoopingSequencesRewindTheirTweensAndRepeatTheirCallbacks) {
  Transform& t = Make("Text");
  int calls = 0;
  Sequence s = tween::NewSequence();
  // One loop lasts 1.5 s with its callback at 1 s, so the calls fall at 1 s and 2.5 s.
  s.Append(X(t, 2, 1)).AppendCallback([&] { ++calls; }).AppendInterval(0.5f);
  s.SetLoops(2);
  Step(14);  // 1.75 s: 0.25 s into the second loop
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.5f);
  EXPECT_EQ(calls, 1);
  Step(10);
  EXPECT_EQ(calls, 2);

  Transform& y = Make("Yoyo");
  Sequence back = tween::NewSequence();
  back.Append(X(y, 2, 1));
  back.SetLoops(2, LoopType::Yoyo);
  Step(12);
  EXPECT_FLOAT_EQ(y.LocalPosition().x, 1) << "half way back on the return loop";
  Step(4);
  EXPECT_FLOAT_EQ(y.LocalPosition().x, 0);
}

TEST_F(Sequences, ASequenceOutlivesATargetThatDiesButTakesItsTweensWhenKilled) {
  GameObject* doomed = world().CreateGameObject("Doomed");
  Transform& other = Make("Other");
  int called = 0;
  Sequence s = tween::NewSequence();
  Tween first = X(doomed->GetTransform(), 1, 1);
  s.Append(first).AppendCallback([&] { ++called; }).Append(X(other, 1, 1));
  Step(2);
  world().Destroy(doomed);
  // Sixteen frames in all, 2 s, the length of both moves, so the callback and the second move must
  // have run after the first target died.
  Step(14);
  EXPECT_EQ(called, 1);
  EXPECT_FLOAT_EQ(other.LocalPosition().x, 1);

  Transform& t = Make("T");
  Sequence k = tween::NewSequence();
  Tween inner = X(t, 1, 1);
  k.Append(inner);
  Step(2);
  EXPECT_TRUE(inner.IsActive());
  k.Kill();
  // If the kill had missed the inner tween, these two frames would carry x on from 0.25 to 0.5.
  Step(2);
  EXPECT_FALSE(inner.IsActive());
  EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.25f);
}

TEST_F(Sequences, ASequenceCannotChangeOnceItRunsNorAdoptAStartedTween) {
  Transform& t = Make("T");
  Sequence s = tween::NewSequence();
  s.Append(X(t, 1, 1));
  // This tween is in no sequence, so the step below starts it by itself, and it is too late to
  // adopt it.
  Tween loose = X(t, 5, 1);
  Step();
  s.Append(X(t, 9, 1));
  EXPECT_TRUE(Logged("cannot change once it has started"));
  Sequence late = tween::NewSequence();
  late.Append(loose);
  EXPECT_TRUE(Logged("before it starts"));
  EXPECT_TRUE(loose.IsPlaying()) << "a refused tween carries on by itself";
}

}  // namespace
