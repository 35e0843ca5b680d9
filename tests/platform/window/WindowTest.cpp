// A real window on a private X server (Xvfb): it opens at the asked size, shows what the camera
// sees, and follows an orientation request by resizing. Skipped where Xvfb is not installed.
#include "platform/core/Asset.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/window/SdlBackend.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace engine;

namespace {

// Starts a separate Xvfb server for each test and points DISPLAY at it, so that SdlBackend opens a
// real X11 window that can be drawn, read back and resized. SetUp must finish before a backend is
// initialised, because SDL picks its video driver and display from the environment at that moment.
// TearDown goes the other way round: the backend goes first, while the server it is connected to
// still runs.
class WindowTest : public bctest::WorldFixture {
 protected:
  void SetUp() override {
    const char* xvfb = "/usr/bin/Xvfb";
    if (!std::filesystem::exists(xvfb)) GTEST_SKIP() << "no Xvfb on this machine";
    // A display number no other server holds.
    display_ = 200 + static_cast<int>(getpid() % 500);
    while (std::filesystem::exists("/tmp/.X" + std::to_string(display_) + "-lock")) ++display_;
    const std::string name = ":" + std::to_string(display_);
    server_ = fork();
    if (server_ == 0) {
      execl(xvfb, "Xvfb", name.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      // Reached only if execl failed; _exit leaves without running the exit handlers copied from
      // the test process.
      _exit(127);
    }
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display_);
    // Clients connect through this socket, so its appearance is the sign to go on; the wait is at
    // most 100 x 50 ms = 5 s.
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(std::filesystem::exists(socket)) << "Xvfb did not start";
    setenv("DISPLAY", name.c_str(), 1);
    // A driver forced by the environment, such as the dummy one, would keep SDL from opening an
    // X11 window.
    unsetenv("SDL_VIDEODRIVER");
  }
  void TearDown() override {
    backend.reset();
    // The id stays -1 when the test was skipped or fork failed, and kill(-1) would signal every
    // process the user may signal. The wait reaps the child.
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }
  // Pumps window events until `done` or a second has passed.
  template <class F>
  bool PumpUntil(F done) {
    for (int i = 0; i < 100; ++i) {
      backend->PumpEvents();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::unique_ptr<SdlBackend> backend;
  pid_t server_ = -1;
  int display_ = 0;
};

TEST_F(WindowTest, TheWindowOpensShowsTheSceneAndTurnsToPortraitOnRequest) {
  backend = std::make_unique<SdlBackend>();
  RunOptions options;
  options.windowWidth = 400;
  options.windowHeight = 240;
  std::string error;
  ASSERT_TRUE(backend->Init(options, error)) << error;
  EXPECT_TRUE(backend->RealTime());
  EXPECT_EQ(Screen::Width(), 400);
  EXPECT_EQ(Screen::Height(), 240);

  GameObject* cam = world().CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 0, -5});
  cam->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
  // The test adds no light of its own, so white ambient light is what lets the red box show at
  // full strength.
  RenderSettings::SetAmbientLight(Color::White());
  auto* box = world().CreateGameObject("Box")->AddComponent<MeshRenderer>();
  box->mesh = AssetDatabase::Load<Mesh>("box");
  box->SetSharedMaterial(AssetDatabase::Load<Material>("#ff0000"));
  Step();
  backend->Render(world());
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(backend->ReadPixels(pixels, w, h));
  // Four bytes per pixel: at 400x240 the centre starts at byte (120 * 400 + 200) * 4 = 192800.
  const uint8_t* centre =
      &pixels[(static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4];
  EXPECT_GT(centre[0], 240);
  EXPECT_LT(centre[1], 20);

  Screen::SetOrientation(ScreenOrientation::Portrait);
  // The new size arrives through window events, so they must be pumped before the width and height
  // are seen to swap.
  EXPECT_TRUE(PumpUntil([] { return Screen::Width() == 240 && Screen::Height() == 400; }))
      << "the window is " << Screen::Width() << "x" << Screen::Height();
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
  backend->Render(world());
  ASSERT_TRUE(backend->ReadPixels(pixels, w, h));
  EXPECT_EQ(w, 240);
  EXPECT_EQ(h, 400);
  // Drawn into the remade frame, not the one before the turn.
  centre = &pixels[(static_cast<size_t>(h / 2) * static_cast<size_t>(w) + static_cast<size_t>(w / 2)) * 4];
  EXPECT_GT(centre[0], 240);
  EXPECT_LT(centre[1], 20);
}

}  // namespace
