// The sandbox's physics corner: boxes falling into a trigger zone, and a ball that answers a click.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "sandbox/ClickBouncer.h"
#include "sandbox/TriggerColorZone.h"
#include "support/WorldFixture.h"

using namespace engine;
using sandbox::TriggerColorZone;
using sandbox::ClickBouncer;

namespace {

// Plays the Sandbox scene's physics through simulated time and input. Three boxes fall until the
// trigger zone counts them, then a click aimed through the main camera has to launch the ball. The
// click comes after the long wait, so the ball's resting height is known.
class SandboxPhysicsTest : public bctest::WorldFixture {};

TEST_F(SandboxPhysicsTest, FallingBoxesFillTheZoneAndAClickMakesTheBallJump) {
  LoadScene("Sandbox");
  auto* zone = FindPath("DropZone")->GetComponent<TriggerColorZone>();
  auto* ball = FindPath("ClickBall")->GetComponent<ClickBouncer>();
  ASSERT_TRUE(zone && ball);
  Step();
  // An empty zone at the start shows that the later count comes from falling boxes.
  EXPECT_EQ(zone->Inside(), 0);
  StepSeconds(4.0);
  EXPECT_EQ(zone->Inside(), 3) << "all three boxes came to rest inside the zone";

  const float restY = ball->GetTransform().Position().y;
  const Vector3 screen = Camera::Main()->WorldToScreenPoint(ball->GetTransform().Position());
  // The pointer is queued before the press, so that the press lands on the ball.
  Input::QueueMouseMove({screen.x, screen.y});
  Input::QueueMouseButton(0, true);
  Step();
  // The release is only queued; the StepSeconds below plays it.
  Input::QueueMouseButton(0, false);
  EXPECT_EQ(ball->Presses(), 1);
  StepSeconds(0.2);
  EXPECT_GT(ball->GetTransform().Position().y, restY + 0.3f);
}

}  // namespace
