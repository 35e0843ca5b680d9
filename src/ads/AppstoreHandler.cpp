// AppstoreHandler: orientation, time and banner after the store overlay.
#include "ads/AppstoreHandler.h"

#include "ads/AppLovinAdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"

using namespace engine;

// Puts the game back in order after a store overlay: landscape, running time and the MAX banner in
// place. StopTheTime saves the time scale in CurrentTime and sets it to 0, and ResumeTheTime
// writes the saved value back. ResetTheBanner does the whole return in a routine, one frame after
// the call. Opening or closing a store page only logs.
void AppstoreHandler::openAppInStore(std::string /*appID*/) {
  // The system version would decide between store views; there is none here, so nothing parses.
  splitarray.clear();
  // The list was just cleared, so version ends up empty; the test matters because front() on an
  // empty vector is undefined.
  version = splitarray.empty() ? "" : splitarray.front();
  Log::Debug("AppstoreHandler:: Cannot open Appstore in Editor.");
}

void AppstoreHandler::appstoreClosed() { Log::Debug("AppstoreHandler:: Appstore closed."); }

void AppstoreHandler::ResetTheBanner() { StartCoroutine(ResetBannerRoutine()); }

Routine AppstoreHandler::ResetBannerRoutine() {
  co_await NextFrame();
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  ResumeTheTime();
  // Comes last, after the orientation request; without a MAX adapter the screen and time are still
  // restored.
  if (AppLovinAdsManager* max = AppLovinAdsManager::Instance()) max->UpdateBannerPos();
}

void AppstoreHandler::ResetTheScreen() { Screen::SetOrientation(ScreenOrientation::LandscapeLeft); }

void AppstoreHandler::StopTheTime() {
  CurrentTime = 1;
  // At scale 0.5, CurrentTime becomes 0.5 and ResumeTheTime later returns to 0.5, not to 1.
  if (Time::TimeScale() != 1) CurrentTime = Time::TimeScale();
  Time::SetTimeScale(0);
}

void AppstoreHandler::ResumeTheTime() {
  if (Time::TimeScale() != 1) Time::SetTimeScale(CurrentTime);
}

void AppstoreHandler::Reflect(TypeBuilder<AppstoreHandler>& t) {
  t.Operation("openAppInStore", &AppstoreHandler::openAppInStore)
      .Operation("appstoreClosed", &AppstoreHandler::appstoreClosed)
      .Operation("ResetBannerAndOrientation", &AppstoreHandler::ResetBannerAndOrientation)
      .Operation("ResetTheBanner", &AppstoreHandler::ResetTheBanner)
      .Operation("ResetTheScreen", &AppstoreHandler::ResetTheScreen)
      .Operation("StopTheTime", &AppstoreHandler::StopTheTime)
      .Operation("ResumeTheTime", &AppstoreHandler::ResumeTheTime);
}

BC_REGISTER(AppstoreHandler)
