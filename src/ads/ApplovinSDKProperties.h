// One MAX account profile: its name and SDK key (a secret: never logged or shown).
#pragma once

#include <string>

struct ApplovinSDKProperties {
  std::string AccountName;
  std::string sdkKey;
};
