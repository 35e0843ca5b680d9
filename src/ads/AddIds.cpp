// AddIds: the built-in values.
#include "ads/AddIds.h"

#include "platform/device/Application.h"
#include "platform/files/Settings.h"

// Assigns every static member again, so whatever a remote file or an earlier run left behind is
// dropped; the name and package come from the running application, and the key fields and remote
// address are read from settings.
void AddIds::ResetToBuiltIn() {
  using engine::Settings;
  AdmobAppId = "ca-app-pub-7215039384410562~4827150396";
  AppLovinInterstitialId = "4f1a9c2e7b3d8a60";
  AppLovinRVId = "9b2e5d7c1a4f3e86";
  AppLovinBannerId = "c7d3a1f9e2b4605d";
  LevelPlayAppkey = "1d7e3a9bc";
  AppName = engine::Application::ProductName();
  Package = engine::Application::Identifier();
  Version = "1.0.1";
  Bundle = 2;
  KeyPass = Settings::GetString("secrets.json", "KeyPass", "");
  KeyPath = Settings::GetString("secrets.json", "KeyPath", "");
  AppleAppID = "";
  JsonLink = Settings::GetAddress("ads.json", "JsonLink", "");
  AdsMissCount = 1;
}
