// A fresh headless world per test, with its own temporary data folder and captured log lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace bctest {

class WorldFixture : public ::testing::Test {
 protected:
  WorldFixture();
  ~WorldFixture() override;

  engine::World& world() { return *world_; }
  const std::string& dataDir() const { return dataDir_; }

 public:
  // Steps frames of `dt` (1/60 s unless changed) of unscaled time.
  void Step(int frames = 1);
  void StepSeconds(double seconds);

 protected:
  void SetFrameTime(float dt) { dt_ = dt; }
  float FrameTime() const { return dt_; }

  void Pause(bool paused) { world_->SendApplicationPause(paused); }
  void Focus(bool focused) { world_->SendApplicationFocus(focused); }

  bool Logged(const std::string& text) const { return engine::Log::Contains(text); }
  int LogCount(const std::string& text) const { return engine::Log::Count(text); }

  // A new world (a restart of the game on the same data folder): input, preferences read from the
  // folder and the UI render queue start afresh, as they would in a new run.
  void Restart();

  // Loads an inline scene at once, beside what is loaded; strict by default, so any problem in the
  // text fails the test. Returns after Awake/OnEnable of the scene, before any Start.
  engine::SceneLoadResult LoadSceneJson(const std::string& json, bool strict = true,
                                        const std::string& name = "Test");
  // Loads a scene of the build list through the scene manager (strict), stepping frames until the
  // switch happened. Returns after Awake/OnEnable of the scene, before any Start.
  engine::Scene LoadScene(const std::string& name, engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
  // A loaded object by path of names from a root ("Shop/Counter"), inactive ones included; null if none.
  engine::GameObject* FindPath(const std::string& path) const;

 private:
  std::unique_ptr<engine::World> world_;
  std::string dataDir_;
  float dt_ = 1.0f / 60.0f;
};

}  // namespace bctest
