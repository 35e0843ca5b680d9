// Adds: settings from the remote file, memory class, start-up.
#include "ads/Adds.h"

#include <algorithm>
#include <cctype>

#include "ads/AddsCalling.h"
#include "ads/DeviceTypeChecker.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"

using namespace engine;

namespace {
std::string Lower(std::string s) {
  // std::tolower is undefined for negative values, so the character is taken as unsigned char
  // before the call.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Empty text or an unknown name leaves `key` as it is; the return says whether the name was known.
bool ParseProvider(const std::string& text, Adds::AdPrefKey& key) {
  // Empty text counts as known, so a blank remote value keeps the current preference and its
  // setter logs no error.
  if (text.empty()) return true;
  const std::string name = Lower(text);
  // The text is already lower case here, so "MAX" matches "max" and "IS" matches "is".
  if (name == "ironsource" || name == "is") {
    key = Adds::AdPrefKey::IronSource;
  } else if (name == "max" || name == "applovin") {
    key = Adds::AdPrefKey::Max;
  } else {
    return false;
  }
  return true;
}
}  // namespace

Adds* Adds::Instance() { return _Instance.Get(); }

void Adds::Awake() {
  // A later copy does not take over the slot while the first object lives.
  const bool duplicate = _Instance.Get() && _Instance.Get() != this;
  if (!duplicate) _Instance = Ref<Adds>(this);
  GetMemory();
  // The whole game object of a duplicate goes, not just this component.
  if (duplicate) World::Current().Destroy(&GetGameObject());
}

void Adds::Start() {
  // Only the registered instance runs the start-up, so a duplicate does not ask for a second
  // banner.
  if (_Instance.Get() != this) return;
  StartCoroutine(StartUp());
}

void Adds::OnDestroy() {
  // A duplicate being destroyed must leave the first object registered.
  if (_Instance.Get() == this) _Instance = {};
}

Routine Adds::StartUp() {
  // From here on every log line of the ad layer is silent unless the run forced logging on.
  Log::SetEnabled(false);
  Screen::SetNeverSleep(true);
  World::Current().DontDestroyOnLoad(GetGameObject());
  co_await WaitForSeconds(7);
  // Looked up after the wait, so it finds whichever façade exists by then; without one no banner
  // is asked for.
  if (AddsCalling* calling = AddsCalling::Instance()) calling->ShowBanner();
}

// Only the exact text "50" selects the alternation; "50%", "100" and empty text all give P100.
void Adds::SetAdsPercentage(std::string Percentage) { Ads = Percentage == "50" ? AdsPercentage::P50 : AdsPercentage::P100; }

// AssignAdNetwork reads PrefKey again for each request, so a change counts from the next
// full-screen ad.
void Adds::SetPreference(std::string AdProvider) {
  if (!ParseProvider(AdProvider, PrefKey)) Log::Error("NO AD PREF KEY FOUND");
}

// ShowBanner reads this key when it is called, so a banner already on screen does not move to the
// other network.
void Adds::SetBannerPreference(std::string AdProvider) {
  if (!ParseProvider(AdProvider, BannerPrefKey)) Log::Error("NO AD PREF KEY FOUND FOR RUSSIA");
}

void Adds::SetAdsStatus(std::string isActive) {
  DisableAds = CheckStatus(isActive) ? Status::Yes : Status::No;
  // The gates in AddsCalling only stop later requests, so what is on screen now is hidden here.
  // Going back to No shows nothing by itself.
  if (DisableAds == Status::Yes) {
    if (AddsCalling* calling = AddsCalling::Instance()) calling->HideAllAds();
  }
}

// Unlike SetAdsStatus this hides nothing; the value is looked at when the next in-house ad is
// about to show.
void Adds::SetInhouseAdsStatus(std::string isActive) { DisableInhouse = CheckStatus(isActive) ? Status::Yes : Status::No; }
void Adds::SetIAPStatus(std::string isActive) { DisableIAP = CheckStatus(isActive) ? Status::Yes : Status::No; }

// "YES" gives true; "true", " yes" with a leading space and empty text give false.
bool Adds::CheckStatus(const std::string& Status) { return !Status.empty() && Lower(Status) == "yes"; }

bool Adds::IsPortrait() { return Screen::Orientation() == ScreenOrientation::Portrait; }

bool Adds::isIpad() { return DeviceTypeChecker::GetDeviceType() == ENUM_Device_Type::Tablet; }

void Adds::GetMemory() {
  // Megabytes indexed by the Memory value: the default _2GB is 2 and picks 2500, None picks 0.
  static constexpr int32_t kNeeded[] = {0, 1500, 2500, 3500, 4500};
  deviceMem = Device::SystemMemoryMB();
  const int32_t cls = static_cast<int32_t>(LowMemoryDevice);
  // LowMemoryDevice is a reflected field and could hold a number outside the enum; the range check
  // keeps it from reading past the table, and deviceMemNeeded then stays as it was.
  if (cls >= 0 && cls <= 4) deviceMemNeeded = kNeeded[cls];
}

bool Adds::HaveMemory() { return true; }

void Adds::Reflect(TypeBuilder<Adds>& t) {
  // deviceMem and deviceMemNeeded are not listed, as GetMemory works them out in Awake.
  t.Field("Banner", &Adds::Banner)
      .Field("DisableAds", &Adds::DisableAds)
      .Field("DisableInhouse", &Adds::DisableInhouse)
      .Field("DisableIAP", &Adds::DisableIAP)
      .Field("PrefKey", &Adds::PrefKey)
      .Field("BannerPrefKey", &Adds::BannerPrefKey)
      .Field("Ads", &Adds::Ads)
      .Field("LowMemoryDevice", &Adds::LowMemoryDevice)
      .Operation("SetAdsPercentage", &Adds::SetAdsPercentage)
      .Operation("SetPreference", &Adds::SetPreference)
      .Operation("SetBannerPreference", &Adds::SetBannerPreference)
      .Operation("SetAdsStatus", &Adds::SetAdsStatus)
      .Operation("SetInhouseAdsStatus", &Adds::SetInhouseAdsStatus)
      .Operation("SetIAPStatus", &Adds::SetIAPStatus)
      .Operation("GetMemory", &Adds::GetMemory);
}

BC_REGISTER(Adds)
BC_REGISTER_ENUM(Adds::BannerType, {{"TopBanner", Adds::BannerType::TopBanner},
                                    {"SmartBanner", Adds::BannerType::SmartBanner},
                                    {"None", Adds::BannerType::None}})
BC_REGISTER_ENUM(Adds::AdsPercentage, {{"P100", Adds::AdsPercentage::P100}, {"P50", Adds::AdsPercentage::P50}})
BC_REGISTER_ENUM(Adds::AdPrefKey, {{"IronSource", Adds::AdPrefKey::IronSource}, {"Max", Adds::AdPrefKey::Max}})
BC_REGISTER_ENUM(Adds::Status, {{"Yes", Adds::Status::Yes}, {"No", Adds::Status::No}})
BC_REGISTER_ENUM(Adds::Memory, {{"None", Adds::Memory::None},
                                {"_1GB", Adds::Memory::_1GB},
                                {"_2GB", Adds::Memory::_2GB},
                                {"_3GB", Adds::Memory::_3GB},
                                {"_4GB", Adds::Memory::_4GB}})
