// The MAX SDK-key profiles (four accounts) and the key asset, read from the secrets settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ads/ApplovinSDKProperties.h"
#include "ads/SdkKeyScriptable.h"

class SdkKeyManager {
 public:
  // Filled once, on first use.
  static const std::vector<ApplovinSDKProperties>& Sdk_Keys();
  static SdkKeyScriptable GetSdkObject();
  // The first profile whose name or key equals the text exactly.
  static std::optional<ApplovinSDKProperties> GetSDKProperty(const std::string& StringToMatch);
};
