// Fixture set-up: temporary data folder, log capture, world creation and stepping.
#include "support/WorldFixture.h"

#include <cstdlib>
#include <unistd.h>

#include "platform/core/Random.h"
#include "platform/device/Screen.h"
#include "platform/files/PersistentData.h"

namespace bctest {

WorldFixture::WorldFixture() {
  std::string templ = (std::filesystem::temp_directory_path() / "bc-test-XXXXXX").string();
  char* made = ::mkdtemp(templ.data());
  dataDir_ = made ? made : templ;
  engine::PersistentData::SetPath(dataDir_);
  engine::Screen::SetSize(1280, 720);
  engine::Log::StartCapture();
  // The same numbers for every test, in whatever order the tests run.
  engine::Random::Seed(1);
  // The world brings fresh input, preferences (read from the new folder) and UI render queue.
  world_ = std::make_unique<engine::World>();
}

WorldFixture::~WorldFixture() {
  world_.reset();
  engine::Log::StopCapture();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void WorldFixture::Step(int frames) {
  for (int i = 0; i < frames; ++i) world_->Frame(dt_);
}

void WorldFixture::StepSeconds(double seconds) {
  const int frames = static_cast<int>(seconds / dt_ + 0.5);
  Step(frames);
}

void WorldFixture::Restart() {
  world_.reset();
  world_ = std::make_unique<engine::World>();
}

engine::SceneLoadResult WorldFixture::LoadSceneJson(const std::string& json, bool strict, const std::string& name) {
  engine::SceneLoadResult result = engine::LoadSceneFromJson(json, name, strict);
  if (strict && !result.ok) ADD_FAILURE() << "scene \"" << name << "\" did not load:\n" << result.report.Text();
  return result;
}

engine::Scene WorldFixture::LoadScene(const std::string& name, engine::LoadSceneMode mode) {
  engine::SceneManager::SetStrict(true);
  auto op = engine::SceneManager::LoadScene(name, mode);
  for (int i = 0; i < 10 && !op->IsDone() && !op->Failed(); ++i) Step();
  engine::SceneManager::SetStrict(false);
  if (!op->IsDone()) {
    ADD_FAILURE() << "scene \"" << name << "\" did not load:\n" << op->Problems().Text();
    return {};
  }
  return op->LoadedScene();
}

engine::GameObject* WorldFixture::FindPath(const std::string& path) const {
  return world_->FindByPath(path);
}

}  // namespace bctest
