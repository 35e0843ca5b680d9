// GetRegion: IP echo, then geolocation, then "IsRussia".
#include "ads/GetRegion.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/files/Settings.h"
#include "platform/net/WebRequest.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shell/PrefKeys.h"

using namespace engine;

namespace {
// The echo's reply goes into the next address, so only an IP address is accepted: digits, hex
// letters, dots and colons, with the blanks around it trimmed.
std::optional<std::string> AsIpAddress(const std::string& reply) {
  // b and e enclose the kept text, e exclusive. The casts are needed because isspace is undefined
  // for negative char values.
  size_t b = 0, e = reply.size();
  while (b < e && std::isspace(static_cast<unsigned char>(reply[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(reply[e - 1]))) --e;
  // For " ab1" plus a line break, b is 1 and e is 4, which leaves "ab1"; a reply of blanks only
  // gives an empty string.
  const std::string ip = reply.substr(b, e - b);
  if (ip.empty() || ip.size() > 45) return std::nullopt;
  bool digit = false;
  for (unsigned char c : ip) {
    if (std::isdigit(c)) digit = true;
    // Characters such as '/', '?' and '%' end the check here, so the reply cannot add a path or
    // query to the address built in SetCountry.
    if (!std::isxdigit(c) && c != '.' && c != ':') return std::nullopt;
  }
  // Words made of hex letters, such as "bad", pass the loop and are refused here.
  if (!digit) return std::nullopt;
  return ip;
}
}  // namespace

std::optional<GetRegion::IpApiData> GetRegion::IpApiData::CreateFromJSON(const std::string& jsonString) {
  // The false turns off parse exceptions; malformed text comes back as a discarded value instead.
  const auto doc = nlohmann::json::parse(jsonString, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  IpApiData data;
  // A missing or non-text country leaves the name empty but still returns data, so SetCountry then
  // stores 0.
  if (auto it = doc.find("country_name"); it != doc.end() && it->is_string()) data.country_name = it->get<std::string>();
  return data;
}

void GetRegion::Start() { StartCoroutine(SetCountry()); }

Routine GetRegion::SetCountry() {
  co_await WaitForSecondsRealtime(2);
  const std::string echo = Settings::GetAddress("ads.json", "IpEchoUrl", "");
  const std::string geo = Settings::GetAddress("ads.json", "GeoUrl", "");
  if (echo.empty() || geo.empty()) co_return;  // no region service configured
  auto ipRequest = WebRequest::Get(echo);
  co_await WaitFor(*ipRequest);
  // A failed request and a reply that is no address both end as null and share the error below.
  const auto ip = ipRequest->Succeeded() ? AsIpAddress(ipRequest->Text()) : std::nullopt;
  if (!ip) {
    Log::Error("Failed to get IP address");
    co_return;
  }
  auto countryRequest = WebRequest::Get(geo + *ip + "/json/");
  co_await WaitFor(*countryRequest);
  if (!countryRequest->Succeeded()) {
    Log::Error("Failed to get country data");
    co_return;
  }
  // The setting is written only after a readable JSON object; every earlier exit keeps the stored
  // value. "Russia" must match exactly, capital included.
  if (auto data = IpApiData::CreateFromJSON(countryRequest->Text())) {
    PrefKeys::Write(PrefKeys::IsRussia, data->country_name == "Russia" ? 1 : 0);
  }
}

void GetRegion::Reflect(TypeBuilder<GetRegion>&) {}

BC_REGISTER(GetRegion)
