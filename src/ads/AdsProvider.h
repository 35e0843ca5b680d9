// Loads the remote ad-ID file once per run: replaces the built-in identifiers, miss count and
// switches with the file's, compares the identifiers with the built-in ones and has both adapters
// reload when they differ. Is_JsonLoaded tells the rest of the ad layer the attempt is over.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"

class AdsProvider : public engine::Behaviour {
  ENGINE_TYPE(AdsProvider, engine::Behaviour)

 public:
  // One element of the file. A member missing from the element has no value (not empty text).
  struct AdIdsData {
    std::optional<std::string> AppLovinInterstitialId{""};
    std::optional<std::string> AppLovinRVId{""};
    std::optional<std::string> AppLovinBannerId{""};
    std::optional<std::string> LevelPlayAppkey{""};
    std::optional<std::string> ad_miss_count{""};
    std::optional<std::string> AdsPercentage{""};
    std::optional<std::string> ad_provider{""};
    std::optional<std::string> ad_provider_Banner{""};
    std::optional<std::string> DisableInhouse{""};
    std::optional<std::string> DisableAds{""};
    std::optional<std::string> DisableIAP{""};
  };

  static constexpr const char* KEY_IOS = "iOS";
  static constexpr const char* KEY_ANDROID = "Android";

  std::string AdIdsJson;
  std::vector<std::string> AddidsFromScript;
  std::vector<std::optional<std::string>> AddidsFromjson;
  // False until the one download attempt of the run has ended, successfully or not.
  static inline bool Is_JsonLoaded = false;
  static inline bool IdsMatched = false;

  void Start() override;

  engine::Routine DownloadAdIdsFile();
  static AdIdsData parseIDs(const nlohmann::json& node);
  void AssignIds(const AdIdsData& data);
  void GetIdsFromJson(const AdIdsData& item);
  void GetDataFromAddidsScript();
  bool IsIdsMatched();
  // What the download does with a file that arrived whole: apply, compare, reload on a difference.
  void HandleFile(const std::string& text);
  // Applies a downloaded file's text; false when it held nothing usable (built-in values stay).
  bool ApplyFile(const std::string& text);

  // Back to the state of a new run (tests).
  static void ResetRunState();

  static void Reflect(engine::TypeBuilder<AdsProvider>& t);
};
