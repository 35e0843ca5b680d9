// The built-in ad identifiers and build identity. Static values only; every run starts from them
// (ResetToBuiltIn) and the remote ad-ID file may replace the identifiers and the miss count.
// Addresses and the keystore password are settings (config/ads.json, config/secrets.json).
#pragma once

#include <cstdint>
#include <string>

class AddIds {
 public:
  static inline std::string AdmobAppId;
  static inline std::string AppLovinInterstitialId;
  static inline std::string AppLovinRVId;
  static inline std::string AppLovinBannerId;
  static inline std::string LevelPlayAppkey;
  static inline std::string AppName;
  static inline std::string Package;
  static inline std::string Version;
  static inline int32_t Bundle = 2;
  // The signing keystore's password; read from the secrets settings, never logged or shown.
  static inline std::string KeyPass;
  static inline std::string KeyPath;
  static inline std::string AppleAppID;
  // Address of the remote ad-ID file; empty switches the download off.
  static inline std::string JsonLink;
  // Interstitial chances skipped on a new install before the first one is allowed.
  static inline int32_t AdsMissCount = 1;

  // Puts every value back to its built-in one (start of a run; tests).
  static void ResetToBuiltIn();
};
