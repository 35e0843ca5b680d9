// SdkKeyManager and the key asset: secrets come from config/secrets.json only.
#include "ads/SdkKeyManager.h"

#include "platform/files/Settings.h"

namespace {
// Reads the SDK key and the account profiles from one settings file. GetSdkObject loads the single
// key by asset name, while GetSDKProperty searches the profile list that Sdk_Keys builds once and
// keeps. Later changes to the settings do not reach that list during the run.
constexpr const char* kSecrets = "secrets.json";
}

SdkKeyScriptable SdkKeyScriptable::Load(const std::string& name) {
  SdkKeyScriptable asset;
  if (name == "ApplovinSdkKey") asset.ApplovinSdkKey = engine::Settings::GetString(kSecrets, "ApplovinSdkKey", "");
  return asset;
}

const std::vector<ApplovinSDKProperties>& SdkKeyManager::Sdk_Keys() {
  static const std::vector<ApplovinSDKProperties> keys = [] {
    std::vector<ApplovinSDKProperties> out;
    for (int i = 1; i <= 4; ++i) {
      const std::string prefix = "Profile" + std::to_string(i) + ".";
      ApplovinSDKProperties p;
      p.AccountName = engine::Settings::GetString(kSecrets, prefix + "AccountName", "");
      p.sdkKey = engine::Settings::GetString(kSecrets, prefix + "sdkKey", "");
      // Profiles without a name and a key are left out, so a position in the list need not match
      // the profile number: with only 1 and 3 filled in, profile 3 is at position 1.
      if (!p.AccountName.empty() || !p.sdkKey.empty()) out.push_back(std::move(p));
    }
    return out;
  }();
  return keys;
}

SdkKeyScriptable SdkKeyManager::GetSdkObject() { return SdkKeyScriptable::Load("ApplovinSdkKey"); }

std::optional<ApplovinSDKProperties> SdkKeyManager::GetSDKProperty(const std::string& StringToMatch) {
  for (const auto& p : Sdk_Keys()) {
    if (p.AccountName == StringToMatch || p.sdkKey == StringToMatch) return p;
  }
  return std::nullopt;
}
