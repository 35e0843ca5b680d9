// The screen fader's timing: the end event, the opacity, and a second fade cancelling the first.
#include <gtest/gtest.h>

#include "core/ButtonEventsAssign.h"
#include "core/Fading.h"
#include "core/TriggerEvents.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Times a panel group's fades by stepping the world and reading its alpha and blocksRaycasts. The
// fixture's cover begins at alpha 0, and the tests start each fade with DoFading, giving a mode, a
// speed and a wait in seconds. The end event fires when the wait is over; only then does the
// opacity move, taking one second divided by the speed.
class FadingTest : public bctest::WorldFixture {
 protected:
  FadingTest() {
    LoadSceneJson(R"({"scene": "Fade", "objects": [
      {"id": "cover", "name": "Cover", "components": [{"type": "RectTransform"}, {"type": "PanelGroup", "alpha": 0}]},
      {"name": "Fading", "components": [{"type": "Fading", "InitFromGameManager": false, "FadeOutOnLoad": false,
                                         "Fader": {"ref": "cover"}}]}]})",
                  true, "Fade");
    Step();
    fading = Fading::Instance();
    cover = FindPath("Cover")->GetComponent<PanelGroup>();
  }
  Fading* fading = nullptr;
  PanelGroup* cover = nullptr;
};

TEST_F(FadingTest, FadeInAtSpeedTwoFiresItsEndEventAtOnceAndIsOpaqueHalfASecondLater) {
  int ends = 0;
  fading->OnFadeEnd.AddListener([&] { ++ends; });
  fading->DoFading(FadingMode::FadeIn, 2, 0);
  EXPECT_TRUE(cover->blocksRaycasts);
  Step();
  EXPECT_EQ(ends, 1) << "the end event fires when the wait ends, before the opacity moves";
  // At speed 2 the fade takes 0.5 seconds: 0.4 falls short of it, and the 0.15 added below goes
  // past it.
  StepSeconds(0.4);
  EXPECT_LT(cover->alpha, 1.0f);
  EXPECT_TRUE(cover->blocksRaycasts);
  StepSeconds(0.15);
  EXPECT_FLOAT_EQ(cover->alpha, 1.0f);
  EXPECT_FALSE(cover->blocksRaycasts) << "a finished fade-in stops catching touches";
}

TEST_F(FadingTest, AFadeOutThatReachesExactlyZeroEndsAndLetsTouchesThrough) {
  // 0 is the one target the relative tolerance cannot match: only its floor of a few of the
  // smallest floats ends the fade there.
  fading->DoFading(FadingMode::FadeOut, 1, 0.5f);
  // The cover was at alpha 0, so the fade-out first makes it opaque at once, before its wait has
  // passed.
  EXPECT_FLOAT_EQ(cover->alpha, 1.0f);
  // Half a second of wait, one second from 1 to 0 at speed 1, and a tenth to spare.
  StepSeconds(0.5 + 1.0 + 0.1);
  EXPECT_EQ(cover->alpha, 0.0f);
  EXPECT_FALSE(cover->blocksRaycasts) << "a finished fade-out stops catching touches";
  EXPECT_EQ(world().RunningRoutineCount(), 0u) << "and its routine is over";
}

TEST_F(FadingTest, ASecondFadeCancelsTheFirstBeforeItsEndEvent) {
  int firstEnds = 0;
  fading->OnFadeEnd.AddListener([&] { ++firstEnds; });
  fading->DoFading(FadingMode::FadeOut, 1, 1);
  StepSeconds(0.5);
  fading->OnFadeEnd.RemoveAllListeners();
  int secondEnds = 0;
  fading->OnFadeEnd.AddListener([&] { ++secondEnds; });
  fading->DoFading(FadingMode::FadeIn, 1, 1);
  // Both fades share OnFadeEnd. Were the first still running, its event due at 1 second would
  // raise secondEnds, which must be 0 here at 1.25. The second wait ends at 1.5, just before the
  // last check at 1.55.
  StepSeconds(0.75);
  EXPECT_EQ(firstEnds, 0);
  EXPECT_EQ(secondEnds, 0);
  StepSeconds(0.3);
  EXPECT_EQ(secondEnds, 1);
}

}  // namespace
