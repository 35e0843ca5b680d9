// Which virtual camera the brain shows, how it blends there, when it updates and how it restarts.
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraFixture.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// Steps a world holding one brain and several virtual cameras, and checks which camera is shown
// and where the view stands. The brain chooses during its update, so changes made by a test show
// after the next step. A switch is seen on one step, with the blend at time 0, and blend time runs
// from there; that is why tests step once and then step by seconds. Cameras are often 10 apart on
// one axis, so the view's position divided by 10 reads directly as the blend weight.
class CameraBrainTest : public bctest::CameraFixture {};

TEST_F(CameraBrainTest, ShowsTheLiveCameraOfHighestPriority) {
  Shot("Player", 10, {0, 1, 0});
  VirtualCamera* flour = Shot("Flour", 11, {5, 1, 0});
  VirtualCamera* pizza = Shot("Pizza", 12, {9, 1, 0});
  // It has the highest priority of the four, but an inactive camera is not live and takes no part
  // in the choice.
  Shot("Unused", 30, {-4, 0, 0})->GetGameObject().SetActive(false);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), pizza);
  EXPECT_FALSE(brain->IsBlending()) << "the first camera is shown at once";
  EXPECT_EQ(ViewPosition(), Vector3(9, 1, 0));

  // A priority set at run time counts from the next update.
  flour->priority = 13;
  // No update has run since the priority changed, so the former winner is still reported.
  EXPECT_EQ(brain->ActiveVirtualCamera(), pizza);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), flour);
}

TEST_F(CameraBrainTest, AmongEqualPrioritiesTheMostRecentlyLiveWins) {
  VirtualCamera* a = Shot("A", 10, {0, 0, 0});
  VirtualCamera* b = Shot("B", 10, {1, 0, 0});
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);

  // Going inactive and active again makes this camera the most recent to go live, which settles
  // the tie in its favour.
  a->GetGameObject().SetActive(false);
  a->GetGameObject().SetActive(true);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);

  // Setting a priority to what it already is changes nothing; a real change counts as recent.
  b->priority = 10;
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  // The brain compares priorities from one update to the next, so it does not see the 9 in
  // between.
  b->priority = 9;
  b->priority = 10;
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), a) << "changed and changed back between updates is no change";
  b->priority = 11;
  // This step lets the brain see 11. Going back to 10 is then a second real change, which makes
  // the camera the most recent of the two.
  Step();
  b->priority = 10;
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
}

// One way for the shown camera to stop being the best: a name for the test output and the action
// that brings it about.
struct LoseTheWinner {
  const char* how;
  std::function<void(World&, VirtualCamera&)> act;
};
// GoogleTest finds this by the argument's type and uses it in failure messages; without it a
// parameter would be printed as raw bytes.
void PrintTo(const LoseTheWinner& c, std::ostream* os) { *os << c.how; }

class LosingTheWinner : public bctest::CameraFixture, public ::testing::WithParamInterface<LoseTheWinner> {};

// Whatever ends the winner's lead, the view must travel back over the fixture's default blend of
// two seconds. In the destroyed case the outgoing camera no longer exists, so the blend has to
// start from a view the brain kept.
TEST_P(LosingTheWinner, BlendsBackToTheNextCamera) {
  VirtualCamera* player = Shot("Player", 10, {0, 0, 0});
  VirtualCamera* focus = Shot("Focus", 11, {10, 0, 0});
  Step();
  ASSERT_EQ(brain->ActiveVirtualCamera(), focus);

  // The focus camera may be gone after this call, so nothing below touches it.
  GetParam().act(world(), *focus);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), player);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_NEAR(ViewPosition().x, 10, 1e-4) << "the blend starts where the view was";
  StepSeconds(1);
  EXPECT_NEAR(ViewPosition().x, 5, 1e-3);
  StepSeconds(1);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(ViewPosition(), Vector3(0, 0, 0));
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, LosingTheWinner,
    ::testing::Values(
        LoseTheWinner{"Deactivated", [](World&, VirtualCamera& v) { v.GetGameObject().SetActive(false); }},
        LoseTheWinner{"Disabled", [](World&, VirtualCamera& v) { v.SetEnabled(false); }},
        LoseTheWinner{"Destroyed",
                      [](World& w, VirtualCamera& v) { w.DestroyImmediate(&v.GetGameObject()); }},
        LoseTheWinner{"Outranked", [](World&, VirtualCamera& v) { v.priority = 0; }}),
    [](const auto& info) { return std::string(info.param.how); });

TEST_F(CameraBrainTest, AnEaseInOutBlendOfTwoSecondsIsHalfwayAtOneAndDoneAtTwo) {
  brain->defaultBlend = CameraBlendDefinition::Of(BlendStyle::EaseInOut, 2);
  Shot("Player", 10, {0, 0, 0}, 40);
  Step();
  VirtualCamera* focus = Shot("Focus", 11, {10, 4, -2}, 80);
  Step();  // the switch: the blend starts at time 0
  StepSeconds(1);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_NEAR(ViewPosition().x, 5, 1e-4);
  EXPECT_NEAR(ViewPosition().y, 2, 1e-4);
  // The field of view blends with the same weight as the position: halfway from 40 to 80 is 60.
  EXPECT_NEAR(camera->fieldOfView, 60, 1e-3);
  StepSeconds(1);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(brain->ActiveVirtualCamera(), focus);
  EXPECT_EQ(ViewPosition(), Vector3(10, 4, -2));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 80);
}

struct StyleCase {
  BlendStyle style;
  float weightAtAQuarter;  // of the blend's time
};
void PrintTo(const StyleCase& c, std::ostream* os) { *os << "style " << static_cast<int>(c.style); }

class BlendStyles : public bctest::CameraFixture, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(BlendStyles, MoveTheViewAlongTheirCurve) {
  CameraBlendDefinition blend = CameraBlendDefinition::Of(GetParam().style, 2);
  // Given to every style, though the Custom one alone should follow it. The 0.9 at a quarter is
  // far from the other styles' weights, so a mix-up would show.
  blend.customCurve = AnimationCurve::Linear({{0, 0}, {0.25f, 0.9f}, {1, 1}});
  brain->defaultBlend = blend;
  Shot("From", 10, {0, 0, 0});
  Step();
  Shot("To", 11, {10, 0, 0});
  Step();
  // 0.5 s of a 2 s blend is the quarter that the expected weights are for. The 1.5 s below
  // completes it.
  StepSeconds(0.5);
  EXPECT_NEAR(ViewPosition().x, 10 * GetParam().weightAtAQuarter, 1e-4);
  StepSeconds(1.5);
  EXPECT_NEAR(ViewPosition().x, 10, 1e-5);
  EXPECT_FALSE(brain->IsBlending());
}

// With t = 0.25, EaseInOut is 3t² - 2t³ = 0.15625, EaseIn is t² = 0.0625 and HardIn is t³ =
// 0.015625. The Out styles mirror these: 1 - 0.75² = 0.4375 and 1 - 0.75³ = 0.578125. A cut has
// full weight at once, even with a time of 2.
INSTANTIATE_TEST_SUITE_P(
    EveryStyle, BlendStyles,
    ::testing::Values(StyleCase{BlendStyle::Cut, 1.0f}, StyleCase{BlendStyle::EaseInOut, 0.15625f},
                      StyleCase{BlendStyle::EaseIn, 0.0625f}, StyleCase{BlendStyle::EaseOut, 0.4375f},
                      StyleCase{BlendStyle::HardIn, 0.015625f}, StyleCase{BlendStyle::HardOut, 0.578125f},
                      StyleCase{BlendStyle::Linear, 0.25f}, StyleCase{BlendStyle::Custom, 0.9f}));

TEST_F(CameraBrainTest, ACutOrAZeroTimeBlendShowsTheNewCameraOnTheSwitchFrame) {
  // Two ways to have no blend: the Cut style, whose time of 2 must be ignored, and a blending
  // style with a time of 0.
  for (const CameraBlendDefinition& blend :
       {CameraBlendDefinition::Of(BlendStyle::Cut, 2), CameraBlendDefinition::Of(BlendStyle::EaseInOut, 0)}) {
    brain->defaultBlend = blend;
    VirtualCamera* a = Shot("A", 10, {0, 0, 0});
    Step();
    VirtualCamera* b = Shot("B", 11, {3, 0, 0});
    Step();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(ViewPosition(), Vector3(3, 0, 0));
    // Both are removed so that the next round's cameras do not compete with them.
    world().DestroyImmediate(&a->GetGameObject());
    world().DestroyImmediate(&b->GetGameObject());
  }
}

TEST_F(CameraBrainTest, AnInterruptedBlendGoesOnFromWhereTheViewIs) {
  brain->defaultBlend = CameraBlendDefinition::Of(BlendStyle::Linear, 2);
  Shot("A", 10, {0, 0, 0});
  Step();
  Shot("B", 11, {10, 0, 0});
  Step();
  StepSeconds(1);
  // Halfway between the first two cameras, and the starting point that the next blend must take
  // over.
  const Vector3 midway = ViewPosition();
  ASSERT_NEAR(midway.x, 5, 1e-4);

  Shot("C", 12, {5, 0, 10});
  Step();
  EXPECT_EQ(ViewPosition(), midway) << "no jump on the switch frame";
  // The new blend has its own full two seconds, so after one it is halfway from (5, 0, 0) to (5,
  // 0, 10).
  StepSeconds(1);
  EXPECT_NEAR(ViewPosition().x, 5, 1e-4);
  EXPECT_NEAR(ViewPosition().z, 5, 1e-4);
  StepSeconds(1);
  EXPECT_EQ(ViewPosition(), Vector3(5, 0, 10));
}

TEST_F(CameraBrainTest, AChangedDefaultBlendAppliesFromTheNextSwitch) {
  brain->defaultBlend = CameraBlendDefinition::Of(BlendStyle::Linear, 2);
  Shot("A", 10, {0, 0, 0});
  Step();
  Shot("B", 11, {10, 0, 0});
  Step();
  // Changed while a blend is running. If the brain read the setting on every update, this would
  // end the blend at once.
  brain->defaultBlend = CameraBlendDefinition::Of(BlendStyle::Cut, 0);
  StepSeconds(1);
  EXPECT_NEAR(ViewPosition().x, 5, 1e-4) << "the running blend keeps the blend it started with";
  Shot("C", 12, {0, 7, 0});
  Step();
  EXPECT_EQ(ViewPosition(), Vector3(0, 7, 0));
}

TEST_F(CameraBrainTest, TheOutgoingCameraKeepsMovingDuringTheBlend) {
  brain->defaultBlend = CameraBlendDefinition::Of(BlendStyle::Linear, 2);
  VirtualCamera* moving = Shot("Moving", 10, {0, 0, 0});
  Step();
  Shot("Still", 11, {10, 0, 0});
  Step();
  // Moved after the switch. At half weight the view takes half of this 8 in height, so the
  // outgoing camera is read live and not frozen at the switch.
  moving->GetTransform().SetPosition({0, 8, 0});
  StepSeconds(1);
  EXPECT_NEAR(ViewPosition().x, 5, 1e-4);
  EXPECT_NEAR(ViewPosition().y, 4, 1e-4);
}

TEST_F(CameraBrainTest, WithoutAnyLiveCameraTheMainCameraIsLeftAlone) {
  brain->GetTransform().SetPosition({1, 2, 3});
  camera->fieldOfView = 45;
  Step(3);
  // With no camera ever live, the brain has no view and writes neither the position nor the field
  // of view.
  EXPECT_FALSE(brain->HasView());
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(ViewPosition(), Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 45);

  // Once shown, losing every camera holds the last view; the next camera blends in from it.
  brain->defaultBlend = CameraBlendDefinition::Of(BlendStyle::Linear, 1);
  VirtualCamera* a = Shot("A", 10, {4, 0, 0});
  Step();
  a->GetGameObject().SetActive(false);
  Step(5);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(ViewPosition(), Vector3(4, 0, 0));
  Shot("B", 10, {8, 0, 0});
  Step();
  // Half of the one-second linear blend takes the view from the held 4 to 6, on its way to 8.
  StepSeconds(0.5);
  EXPECT_NEAR(ViewPosition().x, 6, 1e-4);
}

TEST_F(CameraBrainTest, ManualTimingDoesNothingUntilManualUpdate) {
  brain->updateMethod = CameraUpdateMethod::ManualUpdate;
  // A cut makes a single ManualUpdate enough to reach the new camera, so the checks depend on the
  // timing alone.
  brain->defaultBlend = CameraBlendDefinition::Of(BlendStyle::Cut, 0);
  Shot("A", 10, {2, 0, 0});
  Step(5);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(ViewPosition(), Vector3(0, 0, 0));
  brain->ManualUpdate();
  EXPECT_EQ(ViewPosition(), Vector3(2, 0, 0));
  Shot("B", 11, {6, 0, 0});
  Step(5);
  EXPECT_EQ(ViewPosition(), Vector3(2, 0, 0));
  brain->ManualUpdate();
  EXPECT_EQ(ViewPosition(), Vector3(6, 0, 0));
}

TEST_F(CameraBrainTest, FixedTimingUpdatesInFixedStepsOnly) {
  brain->updateMethod = CameraUpdateMethod::FixedUpdate;
  brain->defaultBlend = CameraBlendDefinition::Of(BlendStyle::Linear, 1);
  Time::SetFixedDeltaTime(1.0f / 32.0f);  // one fixed step every second frame
  Shot("A", 10, {0, 0, 0});
  Step(2);
  Shot("B", 11, {10, 0, 0});
  // These two frames hold one fixed step, which starts the blend at time 0. The frames here are
  // 1/64 s long, so the next 16 give eight fixed steps: 0.25 of the blend, or 2.5 of 10.
  Step(2);  // a fixed step sees the switch
  ASSERT_TRUE(brain->IsBlending());
  Step(16);  // 0.25 s: eight steps of 1/32 s
  EXPECT_NEAR(ViewPosition().x, 2.5, 1e-4);

  Time::SetTimeScale(0);  // no fixed steps at all: the brain holds
  Shot("C", 12, {0, 9, 0});
  Step(10);
  // The new camera has the highest priority and is live, but no fixed step has run to notice it.
  EXPECT_NE(brain->ActiveVirtualCamera()->Name(), "C");
  Time::SetTimeScale(1);
}

TEST_F(CameraBrainTest, AtTimeScaleZeroSwitchesStillHappenButBlendsHold) {
  brain->defaultBlend = CameraBlendDefinition::Of(BlendStyle::Cut, 0);
  VirtualCamera* a = Shot("A", 10, {0, 0, 0});
  Step();
  Time::SetTimeScale(0);
  Shot("B", 11, {10, 0, 0});
  Step();
  EXPECT_EQ(ViewPosition(), Vector3(10, 0, 0)) << "a cut needs no time";

  brain->defaultBlend = CameraBlendDefinition::Of(BlendStyle::Linear, 1);
  a->priority = 20;
  // The choice is made on every frame, but blend time advances by scaled time. Thirty frames of
  // zero length leave the weight at 0 and the view where the blend began.
  Step(30);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_EQ(ViewPosition(), Vector3(10, 0, 0)) << "a blend holds while the game is frozen";
  Time::SetTimeScale(1);
  // Once time runs again, the held blend goes on: half of its one second brings the view from 10
  // to 5.
  StepSeconds(0.5);
  EXPECT_NEAR(ViewPosition().x, 5, 1e-4);
}

TEST_F(CameraBrainTest, SwitchingTheBrainOffAndOnWithACutMakesLaterSwitchesCut) {
  // What the game's "set the main camera blend" step does: brain off, new blend, brain on.
  Shot("A", 10, {0, 0, 0});
  Step();
  Shot("B", 11, {10, 0, 0});
  Step();
  StepSeconds(0.5);
  ASSERT_TRUE(brain->IsBlending());

  // Switching off drops the running blend, so after the restart the view goes straight to the best
  // camera.
  brain->SetEnabled(false);
  brain->defaultBlend = CameraBlendDefinition::Of(BlendStyle::Cut, 0);
  brain->SetEnabled(true);
  Step();
  EXPECT_FALSE(brain->IsBlending()) << "a restart shows the best camera at once";
  EXPECT_EQ(ViewPosition(), Vector3(10, 0, 0));

  // The restart rule covers just the first camera shown. This later switch cuts because the new
  // default blend is a cut.
  Shot("C", 12, {0, 5, 0});
  Step();
  EXPECT_EQ(ViewPosition(), Vector3(0, 5, 0));
}

TEST_F(CameraBrainTest, ARestartedBrainCutsEvenWithABlendSet) {
  brain->defaultBlend = CameraBlendDefinition::Of(BlendStyle::EaseInOut, 2);
  VirtualCamera* a = Shot("A", 10, {0, 0, 0});
  Step();
  brain->SetEnabled(false);
  VirtualCamera* b = Shot("B", 11, {10, 0, 0});
  // The new camera goes live and outranks the shown one while the brain is off, so the brain first
  // meets it on its restart.
  Step(3);
  EXPECT_EQ(ViewPosition(), Vector3(0, 0, 0)) << "an off brain does not move the camera";
  brain->SetEnabled(true);
  Step();
  EXPECT_EQ(ViewPosition(), Vector3(10, 0, 0));
  VirtualCamera* c = Shot("C", 12, {0, 0, 10});
  Step();
  EXPECT_TRUE(brain->IsBlending()) << "later switches use the blend again";

  // Restarted while nothing is live: whichever camera comes first is still shown at once.
  brain->SetEnabled(false);
  for (VirtualCamera* v : {a, b, c}) v->GetGameObject().SetActive(false);
  brain->SetEnabled(true);
  // Updates that find no camera must not use up the restart's immediate first showing, or the
  // camera activated next would blend in.
  Step(2);
  c->GetGameObject().SetActive(true);
  Step();
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(ViewPosition(), Vector3(0, 0, 10));
}

}  // namespace
