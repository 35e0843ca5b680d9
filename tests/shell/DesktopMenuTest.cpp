// The main menu on a desktop: Esc closes the level list, Quit ends the game, phone-style hides it.
#include "shell/DesktopMenu.h"

#include <gtest/gtest.h>

#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "support/UiInput.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Drives the menu scene with queued keys and clicks, then looks at which objects are active and
// whether a quit was requested.
class DesktopMenuTest : public bctest::WorldFixture {
 protected:
  // The quit request is static state that outlives the world, so it is cleared here before it can
  // show up in the next test.
  ~DesktopMenuTest() override { Application::ClearQuitRequest(); }
  // Press and release each get their own frame, so the key is up again before another call presses
  // it.
  void PressEsc() {
    Input::QueueKey(KeyCode::Escape, true);
    Step();
    Input::QueueKey(KeyCode::Escape, false);
    Step();
  }
};

TEST_F(DesktopMenuTest, EscClosesTheLevelListAndQuitEndsTheGame) {
  LoadScene("MainMenu");
  StepSeconds(0.5);
  PressEsc();  // nothing open: nothing happens
  EXPECT_FALSE(Application::QuitRequested());
  bctest::Click(*this, *FindPath("Canvas/Levels"));
  ASSERT_TRUE(FindPath("Canvas/LevelPanel")->ActiveSelf());
  PressEsc();
  EXPECT_FALSE(FindPath("Canvas/LevelPanel")->ActiveSelf());
  ASSERT_TRUE(FindPath("Canvas/Quit")->ActiveInHierarchy());
  bctest::Click(*this, *FindPath("Canvas/Quit"));
  EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(DesktopMenuTest, PhoneStylePlayHasNoQuitButton) {
  // The mode is set before the scene loads, so the menu starts up with it already in force.
  Input::SetMouseAsTouch(true);
  LoadScene("MainMenu");
  Step();
  EXPECT_FALSE(FindPath("Canvas/Quit")->ActiveInHierarchy());
}

}  // namespace
