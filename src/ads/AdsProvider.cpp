// AdsProvider: download, parse, apply and compare the remote ad-ID file.
#include "ads/AdsProvider.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AppLovinAdsManager.h"
#include "ads/LevelPlayAdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/net/WebRequest.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// Every member is read as text; a number keeps its decimal form. Null or a missing member: no value.
std::optional<std::string> Member(const Json& node, const char* key) {
  // A missing member and an explicit null give the same result, so a file can write null to leave
  // an identifier as it was. An empty string is different: it counts as a value.
  auto it = node.find(key);
  if (it == node.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return std::to_string(it->get<long long>());
  if (it->is_number_unsigned()) return std::to_string(it->get<unsigned long long>());
  // What is left is written as JSON text: true becomes "true" and 1.5 becomes "1.5".
  return it->dump();
}

// Decimal integer with an optional sign and blanks around it; nothing else.
std::optional<int32_t> ParseMissCount(const std::optional<std::string>& text) {
  // Follows " +12 ": the blanks go, core is "+12", k is 1, the digits pass and the result is 12.
  // "3.0" stops at the dot and gives no value.
  if (!text) return std::nullopt;
  const std::string& s = *text;
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  size_t j = s.size();
  while (j > i && std::isspace(static_cast<unsigned char>(s[j - 1]))) --j;
  std::string core = s.substr(i, j - i);
  if (core.empty()) return std::nullopt;
  size_t k = (core[0] == '+' || core[0] == '-') ? 1 : 0;
  // A sign with no digit after it is not a number.
  if (k == core.size()) return std::nullopt;
  for (size_t n = k; n < core.size(); ++n) {
    if (!std::isdigit(static_cast<unsigned char>(core[n]))) return std::nullopt;
  }
  // The digit check sets no limit on length, so stoll can still throw out_of_range on a very long
  // run of digits; that also ends as no value.
  try {
    const long long v = std::stoll(core);
    // 2147483648 fits in a long long but not in the result type, so it is refused rather than
    // wrapped.
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

// Whatever scene data put in AdIdsJson gives way to AddIds::JsonLink. With an empty link no
// download starts, so Is_JsonLoaded stays false.
void AdsProvider::Start() {
  AdIdsJson = AddIds::JsonLink;
  if (!AdIdsJson.empty()) StartCoroutine(DownloadAdIdsFile());
  // Copies the identifiers for the later comparison. This has to happen before AssignIds
  // overwrites them, and the coroutine gets that far only after its request has ended.
  GetDataFromAddidsScript();
}

Routine AdsProvider::DownloadAdIdsFile() {
  // No time limit of our own: the engine's request limits end one that hangs.
  auto request = WebRequest::Get(AdIdsJson);
  co_await WaitFor(*request);
  if (request->Succeeded()) {
    HandleFile(request->Text());
  } else {
    Log::Warning("AdsProvider: ad-ID file not loaded (" + request->Error() + "); built-in identifiers kept");
  }
  // Set last, after success and failure alike: code that waits for this flag then finds the file's
  // values already applied.
  Is_JsonLoaded = true;
}

// A file that held nothing usable leaves IdsMatched as it was and starts no reload.
void AdsProvider::HandleFile(const std::string& text) {
  if (!ApplyFile(text)) return;
  IdsMatched = IsIdsMatched();
  if (!IdsMatched) {
    // Ads requested so far used the old identifiers. Either adapter may be absent from the scene,
    // so each is checked on its own.
    if (AppLovinAdsManager* max = AppLovinAdsManager::Instance()) max->LoadAds();
    if (LevelPlayAdsManager* lp = LevelPlayAdsManager::Instance()) lp->LoadAds();
  }
}

bool AdsProvider::ApplyFile(const std::string& text) {
  // With exceptions turned off, a syntax error gives a discarded value instead of a throw; it is
  // tested together with the object check.
  const Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Warning("AdsProvider: the ad-ID file is not a JSON object; built-in identifiers kept");
    return false;
  }
  auto list = doc.find(KEY_ANDROID);
  if (list == doc.end() || !list->is_array()) {
    Log::Warning("AdsProvider: the ad-ID file has no \"Android\" list; built-in identifiers kept");
    return false;
  }
  Adds* adds = Adds::Instance();
  bool any = false;
  // Objects are applied in list order, so where two of them carry the same identifier the later
  // one stays in AddIds. Entries that are not objects are skipped.
  for (const Json& element : *list) {
    if (!element.is_object()) continue;
    const AdIdsData data = parseIDs(element);
    AssignIds(data);
    GetIdsFromJson(data);
    if (adds) {
      // The setters take plain text, so a missing member reaches them as empty text and they are
      // called for each object, whatever it contains.
      adds->SetAdsPercentage(data.AdsPercentage.value_or(""));
      adds->SetPreference(data.ad_provider.value_or(""));
      adds->SetBannerPreference(data.ad_provider_Banner.value_or(""));
      adds->SetInhouseAdsStatus(data.DisableInhouse.value_or(""));
      adds->SetAdsStatus(data.DisableAds.value_or(""));
      adds->SetIAPStatus(data.DisableIAP.value_or(""));
    }
    // One object is enough for success, even if it has none of the known members.
    any = true;
  }
  return any;
}

AdsProvider::AdIdsData AdsProvider::parseIDs(const Json& node) {
  AdIdsData d;
  d.AppLovinInterstitialId = Member(node, "AppLovinInterstitialId");
  d.AppLovinRVId = Member(node, "AppLovinRVId");
  d.AppLovinBannerId = Member(node, "AppLovinBannerId");
  d.LevelPlayAppkey = Member(node, "IronSourceAppKey");
  d.ad_miss_count = Member(node, "ad_miss_count");
  d.AdsPercentage = Member(node, "Ads_Percentage");
  d.ad_provider = Member(node, "ad_provider");
  d.ad_provider_Banner = Member(node, "ad_provider_Banner");
  d.DisableInhouse = Member(node, "Disable_Inhouse_Ads");
  d.DisableAds = Member(node, "Disable_Ads");
  d.DisableIAP = Member(node, "Disable_IAP");
  return d;
}

void AdsProvider::AssignIds(const AdIdsData& data) {
  // Only a member that is present replaces the built-in identifier.
  if (data.AppLovinInterstitialId) AddIds::AppLovinInterstitialId = *data.AppLovinInterstitialId;
  if (data.AppLovinRVId) AddIds::AppLovinRVId = *data.AppLovinRVId;
  if (data.AppLovinBannerId) AddIds::AppLovinBannerId = *data.AppLovinBannerId;
  if (data.LevelPlayAppkey) AddIds::LevelPlayAppkey = *data.LevelPlayAppkey;
  // Unlike the identifiers, the miss count does not keep its earlier value: a missing or
  // unreadable one sets it to 0.
  AddIds::AdsMissCount = ParseMissCount(data.ad_miss_count).value_or(0);
}

// Pushes in the same order as GetDataFromAddidsScript: banner, interstitial, rewarded, LevelPlay
// key. Missing members are pushed too, without a value, so the positions stay aligned.
void AdsProvider::GetIdsFromJson(const AdIdsData& item) {
  AddidsFromjson.push_back(item.AppLovinBannerId);
  AddidsFromjson.push_back(item.AppLovinInterstitialId);
  AddidsFromjson.push_back(item.AppLovinRVId);
  AddidsFromjson.push_back(item.LevelPlayAppkey);
}

void AdsProvider::GetDataFromAddidsScript() {
  AddidsFromScript.push_back(AddIds::AppLovinBannerId);
  AddidsFromScript.push_back(AddIds::AppLovinInterstitialId);
  AddidsFromScript.push_back(AddIds::AppLovinRVId);
  AddidsFromScript.push_back(AddIds::LevelPlayAppkey);
}

// Looks for each downloaded identifier among all the built-in ones, not just at its own position.
// One that has no value equals nothing and makes the result false.
bool AdsProvider::IsIdsMatched() {
  bool matched = true;
  // A file with fewer than four identifiers cannot be compared; what it lacked kept the built-in value.
  for (size_t i = 0; i < AddidsFromScript.size() && i < AddidsFromjson.size(); ++i) {
    const auto& downloaded = AddidsFromjson[i];
    bool found = false;
    for (const auto& builtIn : AddidsFromScript) {
      if (downloaded && *downloaded == builtIn) found = true;
    }
    if (!found) {
      matched = false;
      break;
    }
  }
  Log::Debug(std::string("Matched") + (matched ? "True" : "False"));
  return matched;
}

// Resets the static flags only; the identifiers in AddIds and the lists of a living object keep
// their contents.
void AdsProvider::ResetRunState() {
  Is_JsonLoaded = false;
  IdsMatched = false;
}

void AdsProvider::Reflect(TypeBuilder<AdsProvider>& t) { t.Field("AdIdsJson", &AdsProvider::AdIdsJson); }

BC_REGISTER(AdsProvider)
