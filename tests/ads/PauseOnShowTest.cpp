// A panel that freezes the game: 0.0001 while it is up (not 0), the time scale it found when it
// closes, and the sound paused meanwhile.
#include "ads/PauseOnShow.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

class PauseOnShowTest : public bctest::WorldFixture {};

TEST_F(PauseOnShowTest, FreezesWhileOpenAndRestoresExactlyTheTimeScaleItFound) {
  for (float start : {1.0f, 0.5f}) {
    engine::Time::SetTimeScale(start);
    engine::GameObject* panel = world().CreateGameObject("Panel");
    panel->SetActive(false);
    panel->AddComponent<PauseOnShow>();
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0001f);
    EXPECT_TRUE(engine::AudioListener::Paused());
    Step(10);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0001f);
    panel->SetActive(false);
    EXPECT_EQ(engine::Time::TimeScale(), start);
    EXPECT_FALSE(engine::AudioListener::Paused());
  }
  engine::Time::SetTimeScale(1);
}

}  // namespace
