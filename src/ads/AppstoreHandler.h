// The store-overlay handler: what the MAX banner and the store overlay ask of the screen when they
// close (landscape again, time running again, the banner back at the top).
#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"

class AppstoreHandler : public Singleton<AppstoreHandler> {
  ENGINE_TYPE(AppstoreHandler, Singleton<AppstoreHandler>)

 public:
  std::vector<std::string> splitarray;
  std::string version;
  float CurrentTime = 1;

  // An in-app store view does not exist on this platform: logs and opens nothing.
  void openAppInStore(std::string appID);
  void appstoreClosed();
  void ResetBannerAndOrientation() {}
  void ResetTheBanner();
  void ResetTheScreen();
  void StopTheTime();
  void ResumeTheTime();

  static void Reflect(engine::TypeBuilder<AppstoreHandler>& t);

 private:
  engine::Routine ResetBannerRoutine();
};
