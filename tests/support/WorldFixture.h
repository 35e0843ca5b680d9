// A fresh headless world per test, with its own temporary data folder and captured log lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace bctest {

class WorldFixture : public ::testing::Test {
 protected:
  WorldFixture();
  ~WorldFixture() override;

  engine::World& world() { return *world_; }
  const std::string& dataDir() const { return dataDir_; }

  // Steps frames of `dt` (1/60 s unless changed) of unscaled time.
  void Step(int frames = 1);
  void StepSeconds(double seconds);
  void SetFrameTime(float dt) { dt_ = dt; }
  float FrameTime() const { return dt_; }

  void Pause(bool paused) { world_->SendApplicationPause(paused); }
  void Focus(bool focused) { world_->SendApplicationFocus(focused); }

  bool Logged(const std::string& text) const { return engine::Log::Contains(text); }
  int LogCount(const std::string& text) const { return engine::Log::Count(text); }

  // A new world (a restart of the game on the same data folder).
  void Restart();

 private:
  std::unique_ptr<engine::World> world_;
  std::string dataDir_;
  float dt_ = 1.0f / 60.0f;
};

}  // namespace bctest
