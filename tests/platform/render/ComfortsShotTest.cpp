// The player's comforts as the renderer draws them at 1280x720: the gameplay HUD once a gamepad is
// in use (its buttons' badges in the pad's colours), a day completed in relaxed mode, the settings
// panel of the main menu, and the paused shop, which is not drawn again while it stands still. Set
// BC_TEST_SHOTS=DIR to keep the frames as PNGs.
#include "core/UIManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/ImageCodec.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/SdlBackend.h"
#include "shell/GameSettings.h"
#include "shell/PrefKeys.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

namespace {

class ComfortsShot : public bctest::WorldFixture {
 protected:
  ComfortsShot() {
    RunOptions options;
    options.offscreen = true;
    options.quality = "low";
    options.windowWidth = 1280;
    options.windowHeight = 720;
    std::string error;
    if (!backend.Init(options, error)) ADD_FAILURE() << "offscreen GL backend: " << error;
  }
  ~ComfortsShot() override { Time::SetTimeScale(1); }
  void Render(const std::string& name) {
    Step();
    backend.Render(world());
    ASSERT_TRUE(backend.ReadPixels(pixels, width, height));
    if (const char* dir = std::getenv("BC_TEST_SHOTS"); dir && *dir) {
      ImageCodec::WritePng(std::string(dir) + "/" + name + ".png", width, height, pixels.data(), true);
    }
  }
  // How many pixels inside the widget's rectangle are close to the colour.
  int Count(const std::string& path, int r, int g, int b, int tolerance = 40) {
    Vector3 c[4];
    FindPath(path)->GetComponent<RectTransform>()->GetWorldCorners(c);
    int n = 0;
    for (int y = std::max(0, static_cast<int>(c[0].y)); y < std::min(height, static_cast<int>(c[2].y)); ++y) {
      for (int x = std::max(0, static_cast<int>(c[0].x)); x < std::min(width, static_cast<int>(c[2].x)); ++x) {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance) ++n;
      }
    }
    return n;
  }
  void OpenDay() {
    PrefKeys::Write(PrefKeys::UnlockLevel, 1);
    PrefKeys::Write(PrefKeys::Activity, 2);  // a service day without the opening letter
    LoadScene("GamePlay");
    StepSeconds(3.0);
  }
  SdlBackend backend;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

TEST_F(ComfortsShot, TheHudShowsThePadsButtonsOnceAPadIsUsed) {
  OpenDay();
  UIManager* ui = UIManager::Instance();
  for (Button* b : {ui->ActionButton.Get(), ui->PlaceObjects.Get()}) b->GetGameObject().SetActive(true);
  Input::QueueGamepadCount(1);
  Input::QueueGamepadButton(GamepadButton::DPadUp, true);
  StepSeconds(0.3);  // the controls fade in
  Render("hud-gamepad");
  // A's badge in green, X's in blue.
  EXPECT_GT(Count("HUD Canvas/Controls/ActionButton/Prompt", 77, 179, 77), 200);
  EXPECT_GT(Count("HUD Canvas/Controls/PlaceButton/Prompt", 64, 128, 230), 200);
}

TEST_F(ComfortsShot, ADayPlayedRelaxedSaysSoOnItsSummary) {
  GameSettings::Set(GameSettings::Setting::Relaxed, 1);
  OpenDay();
  UIManager* ui = UIManager::Instance();
  ui->CashGot = 300;
  ui->MissionComplete();
  Render("relaxed-summary");
  EXPECT_GT(Count("HUD Canvas/MissionComplete/Window/RelaxedNote", 0x2b, 0x7a, 0x4b), 300) << "the note is drawn";
}

TEST_F(ComfortsShot, ThePausedShopStandsStillAsDrawnUntilTheViewChanges) {
  OpenDay();
  UIManager* ui = UIManager::Instance();
  ui->Pause();
  StepSeconds(0.5);  // the pause window settles
  int still = 0;
  for (int i = 0; i < 8; ++i) {
    Render("paused");
    still += backend.LastStats().sceneStill ? 1 : 0;
  }
  EXPECT_GE(still, 7) << "after its first frame the paused shop stands";
  const std::vector<uint8_t> standing = pixels;
  backend.SetStillSceneReuse(false);
  Render("paused-drawn");
  backend.SetStillSceneReuse(true);
  EXPECT_EQ(pixels, standing) << "the standing picture is the one drawing would give";

  ui->Resume();
  Render("resumed");
  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  // Turned after the step, so that the player's own look does not set it back before the draw.
  Step();
  camera->GetTransform().SetRotation(camera->GetTransform().Rotation() * math::Euler(0, 20, 0));
  backend.Render(world());
  EXPECT_FALSE(backend.LastStats().sceneStill) << "a turned view is drawn afresh";
  ASSERT_TRUE(backend.ReadPixels(pixels, width, height));
  EXPECT_NE(pixels, standing);
}

TEST_F(ComfortsShot, TheSettingsPanelCoversTheMenu) {
  LoadScene("MainMenu");
  StepSeconds(0.5);
  FindPath("Canvas/SettingsPanel")->SetActive(true);
  StepSeconds(0.5);
  Render("settings-panel");
  EXPECT_GT(Count("Canvas/SettingsPanel/Window", 0xff, 0xf4, 0xe0, 12), 100000) << "the window's cream face";
}

}  // namespace
