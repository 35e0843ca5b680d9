// The key asset "ApplovinSdkKey": the SDK key the MAX adapter starts with. Its value is a secret
// setting (config/secrets.json), packed with the build, never in code and never in the log.
#pragma once

#include <string>

struct SdkKeyScriptable {
  std::string ApplovinSdkKey;
  // Loads the asset by name; an unknown name gives an empty key.
  static SdkKeyScriptable Load(const std::string& name);
};
