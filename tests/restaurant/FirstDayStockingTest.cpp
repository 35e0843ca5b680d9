// End to end, through input only: the first day in the real gameplay scene. The player reads the
// letter, walks out to the boxes, carries each one in through the doors, stocks its shelf slot by
// slot, bins the empty box, and the customers panel comes up. Looking is the mouse with the right
// button held; every action is a click on the HUD button the game offers.
#include "core/UIManager.h"
#include "platform/input/Input.h"
#include "restaurant/GamePlayManager.h"
#include "restaurant/GetPicker.h"
#include "restaurant/PhysicsInteractor.h"
#include "support/UiInput.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include "core/DialogueManager.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

// Plays the first day through queued mouse and key input, reading the scene only to learn where to
// go and what came of it. Route chains WalkTo calls and clears any open conversation after each
// point, AimAt turns the view onto an object, and ClickHud then presses the button offered for it.
// Walking and aiming both turn through LookStep, which shares the held-button flag and the tracked
// pointer position with the other helpers. The walking and clicking helpers assert inside
// themselves, so a test has to look for a fatal failure after Route before it goes on.
class FirstDayStockingTest : public bctest::WorldFixture {
 protected:
  Transform& Body() { return FindPath("Player")->GetTransform(); }
  Transform& Eye() { return FindPath("Player/CameraRoot/PlayerView")->GetTransform(); }
  // Zero faces +z and 90 faces +x, the same convention as the atan2 calls in AimAt and WalkTo, so
  // the angles can be subtracted directly.
  float Yaw() {
    const Vector3 f = Body().Forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  // Positive is downwards, because the y of the forward vector is negated.
  float Pitch() {
    const Vector3 f = Eye().Forward();
    return glm::degrees(std::atan2(-f.y, std::sqrt(f.x * f.x + f.z * f.z)));
  }
  // Makes a turn go the short way round: from yaw 170 to -170 the raw difference is -340, which
  // becomes 20.
  static float Wrap(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
  }
  // One frame of looking towards a yaw and pitch by dragging with the right button.
  bool LookStep(float yaw, float pitch) {
    const float dy = Wrap(yaw - Yaw());
    const float dp = pitch - Pitch();
    // True means the view was already on target and no frame was run; each false return has run
    // exactly one Step. WalkTo depends on that difference.
    if (std::fabs(dy) < 0.4f && std::fabs(dp) < 0.4f) return true;
    // The press gets a frame of its own before the pointer moves, so the drag starts with the
    // button already down.
    if (!looking_) {
      Input::QueueMouseButton(1, true);
      looking_ = true;
      Step();
      return false;
    }
    // A 3 degree error asks for 20 pixels. The clamp at 60 pixels limits one frame to 9 degrees,
    // so a wide turn is spread over several calls.
    const float k = 1.0f / 0.15f;  // pixels per degree
    // Pitch grows downwards while the pointer's y is subtracted, so looking down lowers the
    // pointer's y.
    mouse_ += Vector2(std::clamp(dy * k, -60.0f, 60.0f), -std::clamp(dp * k, -60.0f, 60.0f));
    Input::QueueMouseMove(mouse_);
    Step();
    return false;
  }
  void StopLooking() {
    if (!looking_) return;
    Input::QueueMouseButton(1, false);
    looking_ = false;
    Step();
  }
  void AimAt(const Vector3& target) {
    // The direction is worked out afresh each frame because the eye can move as the view turns.
    // Running out of the 400 frames fails nothing here; a missed aim shows up in ClickHud, which
    // names what the aim rests on.
    for (int i = 0; i < 400; ++i) {
      const Vector3 d = target - Eye().Position();
      const float yaw = glm::degrees(std::atan2(d.x, d.z));
      const float pitch = glm::degrees(std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z)));
      if (LookStep(yaw, pitch)) break;
    }
    StopLooking();
    Step(2);
  }
  // Walks to a point on the floor: turn towards it, hold W, steer on the way.
  void WalkTo(float x, float z) {
    for (int i = 0; i < 900; ++i) {
      const Vector3 p = Body().Position();
      const Vector2 d(x - p.x, z - p.z);
      if (glm::length(d) < 0.25f) break;
      const float yaw = glm::degrees(std::atan2(d.x, d.y));
      // More than 25 degrees off course, W is let go and the turn happens on the spot, so a sharp
      // corner is not cut into a wall or shelf. Smaller errors are steered out while walking.
      if (std::fabs(Wrap(yaw - Yaw())) > 25) {
        if (walking_) Input::QueueKey(KeyCode::W, walking_ = false);
        if (LookStep(yaw, 10)) Step();
        continue;
      }
      if (!walking_) Input::QueueKey(KeyCode::W, walking_ = true);
      // When the heading is already right LookStep runs no frame, so one is stepped here;
      // otherwise the loop would use up its 900 passes without the player moving.
      if (LookStep(yaw, 10)) Step();
    }
    if (walking_) Input::QueueKey(KeyCode::W, walking_ = false);
    StopLooking();
    // The body gets ten frames to settle before it is measured, and the 0.4 m tolerance is wider
    // than the 0.25 m stopping radius to allow for drift.
    Step(10);
    const Vector3 p = Body().Position();
    ASSERT_LT(glm::length(Vector2(x - p.x, z - p.z)), 0.4f) << "stuck on the way to " << x << ", " << z;
  }
  void Route(std::initializer_list<Vector2> points) {
    for (const Vector2& p : points) {
      WalkTo(p.x, p.y);
      // A failed ASSERT leaves only the function it stands in, so without this check the remaining
      // points would still be walked after getting stuck.
      if (HasFatalFailure()) return;
      ListenThrough();
    }
  }
  // The owner's welcome opens when the player first steps in: read each line, tap on.
  void ListenThrough() {
    DialogueManager* talk = DialogueManager::Instance();
    // Does nothing when no conversation is open. Both loops are bounded, so a line that never
    // finishes typing or a dialogue that never closes ends in the assertion below and not in a
    // hang.
    for (int line = 0; talk && talk->isDialoging && line < 20; ++line) {
      for (int i = 0; i < 600 && talk->IsTyping(); ++i) Step();
      bctest::Click(*this, *talk->continueButton.Get());
      ++linesHeard;
      Step(2);
    }
    if (talk) {
      ASSERT_FALSE(talk->isDialoging) << "the conversation never closed";
    }
  }
  int linesHeard = 0;
  void ClickHud(const Ref<Button>& button, const std::string& what) {
    Button* b = button.Get();
    GameObject* aimed = PhysicsInteractor::Instance()->Aimed();
    ASSERT_TRUE(b && b->GetGameObject().ActiveInHierarchy())
        << what << " is not offered; the aim rests on " << (aimed ? aimed->Name() : "nothing");
    bctest::Click(*this, b->GetGameObject());
    // The tracked pointer is brought back in line after the click, so the next drag starts from
    // the real position and does not jerk the view.
    mouse_ = Input::MousePosition();
    Step(2);
  }

  bool looking_ = false;
  bool walking_ = false;
  Vector2 mouse_{640, 360};
};

TEST_F(FirstDayStockingTest, ReadTheLetterStockEveryShelfBinTheBoxesAndTheCustomersCome) {
  LoadScene("GamePlay");
  StepSeconds(3);  // the cover clears
  UIManager* ui = UIManager::Instance();
  ASSERT_TRUE(ui->LetterHead->ActiveSelf()) << "the day opens with the letter";
  bctest::Click(*this, ui->OKay->GetGameObject());
  StepSeconds(1.5);
  EXPECT_FALSE(ui->LetterHead->ActiveSelf());
  GamePlayManager* g = GamePlayManager::Instance();
  ASSERT_EQ(g->PickersGot.size(), 3u);

  const Vector2 street(0, -7.0f), inside(0, -4.2f), corner(4.8f, -4.2f), aisle(4.8f, -1.0f),
      shelf(3.6f, 0.5f);
  const char* boards[] = {"Buns Slots", "Ketchup Slots", "Mayo Slots"};
  for (int b = 0; b < 3; ++b) {
    SCOPED_TRACE(boards[b]);
    // The front entry is taken on every pass, so the loop depends on a finished box having left
    // the list. The handle is a copy, which lets the end of the pass check that the box itself is
    // gone.
    const Ref<GetPicker> box = g->PickersGot.front();
    ASSERT_TRUE(box);
    const Vector3 at = box->GetTransform().Position();
    // Round the boxes to come at this one from the road side.
    Route({street, {0, -9.7f}, {at.x, -9.7f}});
    if (HasFatalFailure()) return;
    AimAt(at + Vector3(0, 0.2f, 0));
    ClickHud(ui->ActionButton, "picking the box up");
    ASSERT_TRUE(box->CheckForNow);

    Route({street, inside, corner, aisle, shelf});
    if (HasFatalFailure()) return;
    // The count runs over the whole test, so still finding 4 on the second and third box shows
    // that the welcome did not repeat.
    EXPECT_EQ(linesHeard, 4) << "the owner's welcome, once, on stepping in";
    for (int i = 0; i < 3; ++i) {
      GameObject* slotObject =
          FindPath(std::string("Stocking Shelves/") + boards[b] + "/Slot" + std::to_string(i));
      ASSERT_NE(slotObject, nullptr);
      Transform* slot = &slotObject->GetTransform();
      AimAt(slot->Position() + Vector3(0, 0.12f, 0));
      ClickHud(ui->PlaceObjects, "placing item " + std::to_string(i));
      EXPECT_EQ(slot->Find("Anchor")->ChildCount(), 1u);
    }
    EXPECT_TRUE(box->ObjectsToPlace.empty());

    Route({aisle, {4.3f, -2.2f}});
    if (HasFatalFailure()) return;
    AimAt(FindPath("Bin")->GetTransform().Position() + Vector3(0, 0.7f, 0));
    ClickHud(ui->ActionButton, "binning the box");
    StepSeconds(1.5);
    EXPECT_FALSE(box) << "the bin swallowed the box";
    Route({aisle, corner, inside});
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(g->CustomerStartedToCome);
  EXPECT_TRUE(ui->CutomerPanel->ActiveInHierarchy()) << "every shelf is full: the customers panel shows";
  // Finding the prefix at position 0 means the text starts with it; the target number after the
  // slash is left open.
  EXPECT_EQ(ui->CustomerCounnterText->text.rfind(
                "<color=cyan> Customers Dealt: </color><color=green>0</color> / ", 0),
            0u);
}

}  // namespace

namespace {

TEST_F(FirstDayStockingTest, LookingDownWithABoxInHandDoesNotShoveThePlayer) {
  LoadScene("GamePlay");
  StepSeconds(3);
  bctest::Click(*this, UIManager::Instance()->OKay->GetGameObject());
  StepSeconds(1.5);
  const Ref<GetPicker> box = GamePlayManager::Instance()->PickersGot.front();
  const Vector3 at = box->GetTransform().Position();
  Route({{0, -7.0f}, {0, -9.7f}, {at.x, -9.7f}});
  if (HasFatalFailure()) return;
  AimAt(at + Vector3(0, 0.2f, 0));
  ClickHud(UIManager::Instance()->ActionButton, "picking the box up");
  ASSERT_TRUE(box->CheckForNow);
  const Vector3 before = Body().Position();
  // Aiming at the current yaw leaves only the pitch to change, so any sideways movement measured
  // afterwards was not asked for.
  for (int i = 0; i < 120; ++i) LookStep(Yaw(), 80);
  StopLooking();
  StepSeconds(1);
  const Vector3 after = Body().Position();
  EXPECT_LT(glm::length(Vector2(after.x - before.x, after.z - before.z)), 0.05f);
  EXPECT_LT(std::fabs(after.y - before.y), 0.05f);
}

}  // namespace
