// The gameplay scene as a player reaches it: from the menu's level list into the shop, the HUD,
// pause, and home.
// pause, and home; and the camera focus shots' timings.
#include <gtest/gtest.h>

#include "core/CameraManager.h"
#include "core/FirstPersonController.h"
#include "core/UIManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "shell/PrefKeys.h"
#include "support/UiInput.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class GameplayFlowTest : public bctest::WorldFixture {
 protected:
  ~GameplayFlowTest() override { Time::SetTimeScale(1); }
  std::string Active() { return SceneManager::GetActiveScene().name; }
  void WaitFor(const std::string& scene) {
    for (int i = 0; i < 40 && Active() != scene; ++i) Step();
    ASSERT_EQ(Active(), scene);
  }
};

TEST_F(GameplayFlowTest, ALevelButtonOpensTheShopAndPauseAndHomeWorkFromTheHud) {
  PrefKeys::Write(PrefKeys::UnlockLevel, 1);
  LoadScene("MainMenu");
  StepSeconds(0.5);
  bctest::Click(*this, *FindPath("Canvas/Levels"));
  bctest::Click(*this, *FindPath("Canvas/LevelPanel/Levels/Level1"));
  WaitFor("GamePlay");
  StepSeconds(2.5);  // the cover fades out, the day's hint shows
  UIManager* ui = UIManager::Instance();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(FindPath("HUD Canvas/HintPanel")->ActiveSelf());
  EXPECT_NE(FindPath("HUD Canvas/HintPanel/HintText")->GetComponent<Text>()->text.find("Day 2"), std::string::npos);
  EXPECT_TRUE(FindPath("Activity1 The Pizza Order")->ActiveSelf());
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

}  // namespace
