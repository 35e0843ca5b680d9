// Fixture set-up: temporary data folder, log capture, world creation and stepping.
#include "support/WorldFixture.h"

#include <cstdlib>
#include <unistd.h>

#include "platform/files/PersistentData.h"

namespace bctest {

WorldFixture::WorldFixture() {
  std::string templ = (std::filesystem::temp_directory_path() / "bc-test-XXXXXX").string();
  char* made = ::mkdtemp(templ.data());
  dataDir_ = made ? made : templ;
  engine::PersistentData::SetPath(dataDir_);
  engine::Log::StartCapture();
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

}  // namespace bctest
