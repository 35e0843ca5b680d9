// The transform shortcuts: moves, per-axis moves, scales, the four rotation modes, punches, shakes,
// and the text reveal.
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "support/Expect.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Drives the transform and text shortcuts through whole frames and compares the resulting pose or
// string with values worked out by hand. Frames last 0.125 s unless a test sets a finer step
// before it creates its tweens. Linear easing is set where a value is checked part way; tests that
// look just at the end can leave the default ease. Rotations are compared by the angle between
// them, since different Euler angles can describe one rotation.
class TransformTweens : public bctest::WorldFixture {
 protected:
  TransformTweens() { SetFrameTime(0.125f); }
  Transform& Make(const char* name, Transform* parent = nullptr) {
    return world().CreateGameObject(name, parent)->GetTransform();
  }
};

using bctest::ExpectNear;

// Degrees between two rotations.
float Apart(const Quaternion& a, const Quaternion& b) { return math::Angle(a, b); }

TEST_F(TransformTweens, WorldAndLocalMovesEndWhereTheyAreToldUnderAMovedParent) {
  Transform& shelf = Make("Shelf");
  shelf.SetPosition({10, 0, 0});
  Transform& box = Make("Box", &shelf);
  Transform& lid = Make("Lid", &shelf);
  // The shelf stands at x 10, so a world target of 12 means a local x of 2, while the lid's local
  // target keeps it at world x 10.
  tween::Move(box, {12, 1, 0}, 1);
  tween::LocalMove(lid, {0, 3, 0}, 1);
  Step(8);
  ExpectNear(box.Position(), {12, 1, 0});
  ExpectNear(box.LocalPosition(), {2, 1, 0});
  ExpectNear(lid.Position(), {10, 3, 0});
}

TEST_F(TransformTweens, AxisTweensTouchOnlyTheirAxisAndRunSideBySide) {
  Transform& t = Make("Pointer");
  t.SetPosition({1, 1, 5});
  tween::MoveX(t, 4, 1).SetEase(Ease::Linear);
  tween::LocalMoveY(t, 3, 1).SetEase(Ease::Linear);
  // Half way, x is 1 + 3 / 2 = 2.5 and y is 1 + 2 / 2 = 2. A tween that wrote the whole position
  // could undo the other's axis.
  Step(4);
  ExpectNear(t.Position(), {2.5f, 2, 5});
  Step(4);
  ExpectNear(t.Position(), {4, 3, 5});
}

TEST_F(TransformTweens, ScalesReachTheirTargets) {
  Transform& a = Make("A");
  Transform& b = Make("B");
  Transform& c = Make("C");
  tween::Scale(a, {2, 3, 4}, 1);
  // OutBack runs past its target before it settles, so this also checks that the overshoot is gone
  // at the end.
  tween::ScaleUniform(b, 0.5f, 1).SetEase(Ease::OutBack);
  tween::ScaleY(c, 0, 1);
  Step(8);
  ExpectNear(a.LocalScale(), {2, 3, 4});
  ExpectNear(b.LocalScale(), {0.5f, 0.5f, 0.5f});
  ExpectNear(c.LocalScale(), {1, 0, 1});
}

TEST_F(TransformTweens, FastRotationTakesTheShortWay) {
  Transform& door = Make("Door");
  door.SetLocalEulerAngles({0, 350, 0});
  // From 350 to 10 the short way is 20 degrees, which puts the half way point at 0; plain
  // interpolation of the numbers would pass 180.
  tween::LocalRotate(door, {0, 10, 0}, 1).SetEase(Ease::Linear);
  Step(4);
  EXPECT_LT(Apart(door.LocalRotation(), math::Euler(0, 0, 0)), 0.01f) << "through 0, not through 180";
  Step(4);
  EXPECT_LT(Apart(door.LocalRotation(), math::Euler(0, 10, 0)), 0.01f);
}

TEST_F(TransformTweens, BeyondThreeSixtyTurnsThroughTheGivenAngles) {
  Transform& wheel = Make("Wheel");
  tween::LocalRotate(wheel, {0, 720, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  // 720 degrees in eight frames is 90 a frame. The end pose equals the start pose, so the samples
  // at 90 and 270 are what prove that the wheel turned.
  Step();
  EXPECT_LT(Apart(wheel.LocalRotation(), math::Euler(0, 90, 0)), 0.01f);
  Step(2);
  EXPECT_LT(Apart(wheel.LocalRotation(), math::Euler(0, 270, 0)), 0.01f);
  Step(5);
  EXPECT_LT(Apart(wheel.LocalRotation(), Quaternion(1, 0, 0, 0)), 0.01f);
}

TEST_F(TransformTweens, AWorldRotationUnderATurnedParentEndsAtThatWorldRotation) {
  Transform& arm = Make("Arm");
  arm.SetEulerAngles({0, 90, 0});
  Transform& hand = Make("Hand", &arm);
  // The parent's tween first: tweens run in creation order, so the hand sees the arm's new pose.
  tween::RotateQuaternion(arm, math::AngleAxis(120, math::Up()), 1);
  tween::Rotate(hand, {30, 0, 0}, 1);
  Step(8);
  EXPECT_LT(Apart(hand.Rotation(), math::Euler(30, 0, 0)), 0.01f);
  EXPECT_LT(Apart(arm.Rotation(), math::AngleAxis(120, math::Up())), 0.01f);
}

TEST_F(TransformTweens, ALocalAxisFromTurnsAtOnceAndBackWhileOtherTurnsStillAdd) {
  // The patty flip: -90 degrees about its own z at once, back over 1.5 s.
  Transform& patty = Make("Patty");
  patty.SetLocalEulerAngles({0, 30, 0});
  int plays = 0;
  // From applies the -90 degree offset during this call, which is why the next line can check the
  // pose before any frame has run.
  tween::LocalRotate(patty, {0, 0, -90}, 1.5f, RotateMode::LocalAxisAdd).From().OnPlay([&] { ++plays; });
  EXPECT_LT(Apart(patty.LocalRotation(), math::Euler(0, 30, 0) * math::Euler(0, 0, -90)), 0.01f);
  Step(6);
  // The tween has to add its change for each frame to the current rotation. If it wrote a stored
  // pose instead, these 45 degrees would be lost and the end would be 30, not 30 + 45 = 75.
  patty.Rotate({0, 45, 0}, Space::World);  // something else turns it meanwhile
  Step(6);
  EXPECT_EQ(plays, 1);
  EXPECT_LT(Apart(patty.LocalRotation(), math::Euler(0, 75, 0)), 0.01f);
}

TEST_F(TransformTweens, AnEndlessIncrementalAxisTurnKeepsTurning) {
  Transform& blade = Make("Blade");
  tween::Rotate(blade, {0, 90, 0}, 1, RotateMode::WorldAxisAdd)
      .SetLoops(-1, LoopType::Incremental)
      .SetEase(Ease::Linear);
  // Each loop starts where the last one ended, so 2.5 loops of 90 degrees make 225.
  StepSeconds(2.5);
  EXPECT_LT(Apart(blade.Rotation(), math::Euler(0, 225, 0)), 0.05f);
}

TEST_F(TransformTweens, PunchesSwingAroundTheStartAndSettleExactlyOnIt) {
  SetFrameTime(1.0f / 120);
  struct Case {
    const char* name;
    float elasticity;
    bool swingsBelow;
  };
  for (const Case& c : {Case{"elasticity 0", 0, false}, Case{"elasticity 1", 1, true}}) {
    SCOPED_TRACE(c.name);
    Transform& bottle = Make("Bottle");
    bottle.SetLocalPosition({1, 2, 3});
    tween::PunchPosition(bottle, {0, 0.2f, 0}, 1, 5, c.elasticity);
    float low = 2, high = 2;
    // 130 frames of 1/120 s run a little past the 1 s punch, so the last ones see the settled
    // pose. The other axes are compared exactly because the punch has no strength there.
    for (int i = 0; i < 130; ++i) {
      Step();
      const Vector3 p = bottle.LocalPosition();
      low = std::min(low, p.y);
      high = std::max(high, p.y);
      EXPECT_EQ(p.x, 1);
      EXPECT_EQ(p.z, 3);
    }
    EXPECT_GT(high, 2.1f);
    if (c.swingsBelow) {
      EXPECT_LT(low, 1.95f);
    } else {
      EXPECT_GE(low, 2 - 1e-6f);
    }
    // Exact equality, not nearness: a small remainder left by each punch would add up when punches
    // repeat.
    EXPECT_EQ(bottle.LocalPosition(), Vector3(1, 2, 3));
  }

  Transform& cup = Make("Cup");
  cup.SetLocalEulerAngles({0, 40, 0});
  tween::PunchScale(cup, {0.5f, 0.5f, 0.5f}, 0.5f);
  tween::PunchRotation(cup, {0, 0, 30}, 0.5f);
  // 70 frames are about 0.58 s, enough for both 0.5 s punches to end.
  Step(70);
  EXPECT_EQ(cup.LocalScale(), Vector3(1, 1, 1));
  EXPECT_LT(Apart(cup.LocalRotation(), math::Euler(0, 40, 0)), 0.01f);
}

TEST_F(TransformTweens, AShakeStaysWithinItsStrengthAndReturnsToTheStart) {
  SetFrameTime(1.0f / 60);
  Transform& cam = Make("Camera");
  cam.SetLocalPosition({0, 1, 0});
  // The camera starts at x and z 0, so its position there is the shake offset itself. With
  // strength 0 on y, the height must not change at all.
  tween::ShakePosition(cam, 1, {0.5f, 0, 0.25f});
  bool moved = false;
  for (int i = 0; i < 61; ++i) {
    Step();
    const Vector3 p = cam.LocalPosition();
    EXPECT_LE(std::abs(p.x), 0.5f + 1e-5f);
    EXPECT_LE(std::abs(p.z), 0.25f + 1e-5f);
    EXPECT_EQ(p.y, 1);
    moved = moved || std::abs(p.x) > 0.05f;
  }
  // Without this, a shake that never moved the camera would pass the limits above.
  EXPECT_TRUE(moved);
  EXPECT_EQ(cam.LocalPosition(), Vector3(0, 1, 0));
}

TEST(RevealText, RevealsCharactersOverTheOldTextAndKeepsTagsWhole) {
  struct Case {
    const char* from;
    const char* to;
    float fraction;
    bool rich;
    const char* expected;
  };
  // The share of visible characters is rounded down, and the old text shows beyond them: "$100" to
  // "$120" at 0.5 gives "$1" and the old "00". Rich text leaves tags out of the count: "Hi One
  // Burger" has 13 characters, so 0.3 gives 3, and a tag met at that point is included whole. With
  // rich off, the tag's characters count like others.
  const std::vector<Case> cases = {
      {"", "$120", 0.5f, true, "$1"},
      {"$100", "$120", 0.5f, true, "$100"},
      {"$100", "$120", 0.75f, true, "$120"},
      {"$99", "$1", 0, true, "$99"},
      {"long old text", "new", 1, true, "new"},
      {"", "Hi <color=yellow>One</color> Burger", 0.3f, true, "Hi <color=yellow>"},
      {"", "Hi <color=yellow>One</color> Burger", 0.6f, true, "Hi <color=yellow>One</color> "},
      {"", "<b>ab", 0.5f, false, "<b"},
      {"", "h\xC3\xA9llo", 0.4f, true, "h\xC3\xA9"},  // never splits a character's bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to + " at " + std::to_string(c.fraction));
    EXPECT_EQ(tween::RevealText(c.from, c.to, c.fraction, c.rich), c.expected);
  }
}

TEST_F(TransformTweens, ATextTweenRevealsTheNewTextOverItsDuration) {
  std::string coins = "$0";
  tween::Text(
      {}, [&] { return coins; }, [&](const std::string& s) { coins = s; }, "$120", 1)
      .SetEase(Ease::InOutCirc);
  // InOutCirc is symmetric and passes one half at half time, so two of the four characters show,
  // and the old "$0" is too short to add a tail.
  Step(4);
  EXPECT_EQ(coins, "$1");
  Step(4);
  EXPECT_EQ(coins, "$120");
}

}  // namespace
