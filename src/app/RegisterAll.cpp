// The module registrations; new components register themselves with BC_REGISTER in their own .cpp.
#include "app/Registration.h"

#include <cstdlib>
#include <memory>

#include "app/AutoPlayer.h"
#include "shell/GameSettings.h"
#include "shell/PrefKeys.h"
#include "ads/AdDecisionLog.h"
#include "ads/AdsTestPanel.h"
#include "ads/AddIds.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/files/Settings.h"
#include "platform/notify/LocalNotifications.h"

#include "platform/audio/Audio.h"
#include "platform/core/Registrar.h"
#include "platform/camera/CameraTypes.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenTypes.h"
#include "platform/ui/RegisterUi.h"
#include "platform/window/WindowBackend.h"

namespace bc {

void RegisterEverything() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterInputSystem();
  engine::RegisterPhysics();
  engine::RegisterAudio();
  engine::RegisterRenderModule();
  engine::RegisterTweenTypes();
  engine::RegisterCameraSystem();
  engine::RegisterUi();
  // The desktop window: the program picks its backend; no engine module reaches up for it.
  engine::RegisterWindowBackend();
  // Everything declared with BC_REGISTER beside its own class.
  engine::RunRegistrars();
}

engine::RunHooks GameHooks() {
  engine::RunHooks hooks;
  auto autoplayer = std::make_shared<AutoPlayer>();
  auto autoplay = std::make_shared<bool>(false);
  auto level = std::make_shared<int>(0);
  hooks.onWorldCreated = [autoplay, autoplayer, level](engine::World&, const engine::RunOptions& options) {
    engine::Physics::SetDebugDrawEnabled(options.physicsDebug);
    *autoplay = options.autoplay;
    *level = options.level;
    AutoPlayerOptions a;
    a.strict = options.autoplayStrict;
    a.letCustomersWait = options.autoplayTimeouts;
    a.shotsDir = options.autoplayShots;
    autoplayer->Configure(a);
    // The ad layer's outside world: where the services are, how loud its decisions are, and test
    // ads that close by themselves when nobody is there to close them.
    if (!options.servicesUrl.empty()) engine::Settings::SetOverride("services.json", "Base", options.servicesUrl);
    AddIds::ResetToBuiltIn();
    AdDecisionLog::SetEcho(options.adsLog);
    engine::adsdk::AdOverlay::SetAutoCloseSeconds(options.autoplay ? 1.5f : 0.0f);
    engine::LocalNotifications::SetDesktopDelivery(!options.headless && !options.offscreen);
    // The player's settings; a quality or full screen asked for on the command line wins for this run.
    GameSettings::ApplyAll(options.quality == "auto", !options.fullscreen);
#ifdef NDEBUG
    const bool debugBuild = false;
#else
    const bool debugBuild = true;  // the panel opens from the pause panel
#endif
    if (options.adsPanel || !options.adsShow.empty() || debugBuild) {
      AdsTestPanel* panel = AdsTestPanel::Create(options.adsPanel);
      for (const std::string& show : options.adsShow) {
        const size_t at = show.rfind('@');
        panel->PressAt(show.substr(0, at), std::strtod(show.c_str() + at + 1, nullptr));
      }
    }
  };
  hooks.exitStatus = [autoplay, autoplayer] { return *autoplay ? autoplayer->ExitStatus() : 0; };
  hooks.beforeFrame = [autoplayer, autoplay](engine::World& world) {
    if (*autoplay) autoplayer->BeforeFrame(world);
  };
  // The first scene switches in at the end of the first frame; no name means build index 0.
  // --level N starts where the menu's level button N would: the stored "Activity", then the shop.
  auto firstLoad = std::make_shared<std::shared_ptr<engine::SceneLoadOperation>>();
  hooks.startScene = [firstLoad, level](engine::World&, const std::string& scene) {
    if (*level > 0 && scene.empty()) PrefKeys::Write(PrefKeys::Activity, *level - 1);
    const std::string first = *level > 0 && scene.empty() ? std::string("GamePlay") : scene;
    auto op = first.empty() ? engine::SceneManager::LoadScene(0) : engine::SceneManager::LoadScene(first);
    *firstLoad = op;
    return !op->Failed();
  };
  hooks.startProblem = [firstLoad]() -> std::string {
    const auto& op = *firstLoad;
    if (!op || !op->Failed()) return {};
    const std::string why = op->Problems().Text();
    return "the first scene \"" + op->SceneName() + "\" could not be loaded" + (why.empty() ? "" : ":\n" + why);
  };
  return hooks;
}

}  // namespace bc
