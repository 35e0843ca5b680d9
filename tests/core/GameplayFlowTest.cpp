// The gameplay scene as a player reaches it: from the menu's level list into the shop, the HUD,
// pause, and home.
// pause, and home; and the camera focus shots' timings.
#include <gtest/gtest.h>

#include "core/ActivityManager.h"
#include "core/CameraManager.h"
#include "core/FirstPersonController.h"
#include "core/UIManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "shell/PrefKeys.h"
#include "support/UiInput.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class GameplayFlowTest : public bctest::WorldFixture {
 protected:
  std::string Active() { return SceneManager::GetActiveScene().name; }
  void WaitFor(const std::string& scene) {
    for (int i = 0; i < 40 && Active() != scene; ++i) Step();
    ASSERT_EQ(Active(), scene);
  }
};

TEST_F(GameplayFlowTest, ALevelButtonOpensTheShopAndPauseAndHomeWorkFromTheHud) {
  PrefKeys::Write(PrefKeys::UnlockLevel, 2);
  LoadScene("MainMenu");
  StepSeconds(0.5);
  bctest::Click(*this, *FindPath("Canvas/Levels"));
  // The busier day: the pizza day runs under camera shots that hold the HUD's buttons.
  bctest::Click(*this, *FindPath("Canvas/LevelPanel/Levels/Level2"));
  WaitFor("GamePlay");
  StepSeconds(2.5);  // the cover fades out, the day's hint shows
  UIManager* ui = UIManager::Instance();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(FindPath("HUD Canvas/HintPanel")->ActiveSelf());
  EXPECT_NE(FindPath("HUD Canvas/HintPanel/HintText")->GetComponent<Text>()->text.find("Day 3"), std::string::npos);
  EXPECT_TRUE(FindPath("Activity2 A Busier Day")->ActiveSelf());
  EXPECT_FALSE(FindPath("Activity0 First Day")->ActiveSelf());
  StepSeconds(11);  // the day opens with the pizza order's cut-scene; the HUD comes back after it

  bctest::Click(*this, *FindPath("HUD Canvas/Controls/PauseButton"));
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_TRUE(FindPath("HUD Canvas/PausePanel")->ActiveSelf());
  const double frozen = Time::Now();
  StepSeconds(0.5);
  EXPECT_EQ(Time::Now(), frozen) << "the game is frozen while paused";
  bctest::Click(*this, *FindPath("HUD Canvas/PausePanel/Window/Home"));
  WaitFor("MainMenu");
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// What the complete panel's Next does once the day is won (the scene's day-won binding has unlocked
// the next level): the next day plays, and the menu's level list shows it unlocked; after the
// last day Next goes back to the menu.
TEST_F(GameplayFlowTest, NextOnTheCompletePanelPlaysTheDayThatWinningUnlocked) {
  PrefKeys::Write(PrefKeys::Activity, 0);
  PrefKeys::Write(PrefKeys::UnlockLevel, 0);
  LoadScene("GamePlay");
  StepSeconds(0.5);
  ASSERT_TRUE(FindPath("Activity0 First Day")->ActiveSelf());
  ActivityManager::Instance()->NexActivityUnlock();
  UIManager::Instance()->MissionComplete();
  StepSeconds(1);  // the panel pops in (over the day's letter, which a click would reach first)
  FindPath("HUD Canvas/MissionComplete/Window/Next")->GetComponent<Button>()->Press();
  const auto nextDay = [this] {
    GameObject* day = FindPath("Activity1 The Pizza Order");
    return day && day->ActiveSelf();
  };
  for (int i = 0; i < 120 && !nextDay(); ++i) Step();
  EXPECT_EQ(PrefKeys::Read(PrefKeys::Activity), 1);
  ASSERT_NE(FindPath("Activity1 The Pizza Order"), nullptr);
  EXPECT_TRUE(FindPath("Activity1 The Pizza Order")->ActiveSelf());
  EXPECT_FALSE(FindPath("Activity0 First Day")->ActiveSelf());

  // The level list shows the one day won.
  LoadScene("MainMenu");
  StepSeconds(0.5);
  EXPECT_TRUE(FindPath("Canvas/LevelPanel/Levels/Level1")->GetComponent<Button>()->IsInteractable());
  EXPECT_FALSE(FindPath("Canvas/LevelPanel/Levels/Level2")->GetComponent<Button>()->IsInteractable());
}

TEST_F(GameplayFlowTest, NextAfterTheLastDayGoesBackToTheMenuAndNextWithoutAWinReplays) {
  PrefKeys::Write(PrefKeys::Activity, 2);
  PrefKeys::Write(PrefKeys::UnlockLevel, 2);
  LoadScene("GamePlay");
  StepSeconds(0.5);
  FindPath("Activity2 A Busier Day")->SetActive(false);  // marks this load of the scene
  UIManager::Instance()->Next();  // nothing unlocked: the same day again
  const auto again = [this] {
    GameObject* day = FindPath("Activity2 A Busier Day");
    return day && day->ActiveSelf();
  };
  for (int i = 0; i < 120 && !again(); ++i) Step();
  EXPECT_EQ(PrefKeys::Read(PrefKeys::Activity), 2);
  ASSERT_NE(FindPath("Activity2 A Busier Day"), nullptr);
  EXPECT_TRUE(FindPath("Activity2 A Busier Day")->ActiveSelf());

  PrefKeys::Write(PrefKeys::Activity, 3);
  PrefKeys::Write(PrefKeys::UnlockLevel, 3);
  LoadScene("GamePlay");
  StepSeconds(0.5);
  ActivityManager::Instance()->NexActivityUnlock();
  EXPECT_EQ(PrefKeys::Read(PrefKeys::UnlockLevel), 4);
  UIManager::Instance()->Next();
  WaitFor("MainMenu");
  EXPECT_EQ(PrefKeys::Read(PrefKeys::Activity), 3);
}

}  // namespace
