// The ad settings object: which network to prefer, what is switched off remotely, the banner type
// and the device's memory class. One per run; it keeps its object alive across scene loads.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

class Adds : public engine::Behaviour {
  ENGINE_TYPE(Adds, engine::Behaviour)

 public:
  enum class BannerType : int32_t { TopBanner = 0, SmartBanner = 1, None = 2 };
  enum class AdsPercentage : int32_t { P100 = 0, P50 = 1 };
  enum class AdPrefKey : int32_t { IronSource = 0, Max = 1 };
  // Answers "is it switched off?": Yes means disabled.
  enum class Status : int32_t { Yes = 0, No = 1 };
  enum class Memory : int32_t { None = 0, _1GB = 1, _2GB = 2, _3GB = 3, _4GB = 4 };

  static Adds* Instance();

  BannerType Banner = BannerType::None;
  Status DisableAds = Status::No;
  Status DisableInhouse = Status::No;
  Status DisableIAP = Status::No;
  AdPrefKey PrefKey = AdPrefKey::IronSource;
  AdPrefKey BannerPrefKey = AdPrefKey::Max;
  AdsPercentage Ads = AdsPercentage::P100;
  Memory LowMemoryDevice = Memory::_2GB;
  int32_t deviceMem = 0;
  int32_t deviceMemNeeded = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Each applies one member of the remote ad-ID file.
  void SetAdsPercentage(std::string Percentage);
  void SetPreference(std::string AdProvider);
  void SetBannerPreference(std::string AdProvider);
  void SetAdsStatus(std::string isActive);
  void SetInhouseAdsStatus(std::string isActive);
  void SetIAPStatus(std::string isActive);
  // True for "yes" in any letter case.
  static bool CheckStatus(const std::string& Status);
  static bool IsPortrait();
  static bool isIpad();
  void GetMemory();
  // The memory gate of the MAX adapter; every device passes it.
  static bool HaveMemory();

  static void Reflect(engine::TypeBuilder<Adds>& t);

 private:
  engine::Routine StartUp();
  static inline engine::Ref<Adds> _Instance;
};
