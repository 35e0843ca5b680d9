// CrossPromoController: descriptor, pictures, installed check, cache and clean-up.
#include "crosspromo/CrossPromoController.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/AddsCalling.h"
#include "crosspromo/Utils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/files/PersistentData.h"
#include "platform/files/Settings.h"
#include "platform/net/WebRequest.h"
#include "platform/render/ImageCodec.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

void CrossPromoController::DebugLog(const std::string& text) const {
  if (LogOn) Log::Debug(text);
}

void CrossPromoController::Start() {
  if (PromoWindow) PromoWindow->SetActive(false);
  if (ShowAdOnStart && Inhouse_Diabled()) {
    World::Current().Destroy(&GetGameObject());
    return;
  }
  if (UseOldFile) StartCoroutine(HandleResponseFromOldFile());
}

bool CrossPromoController::Inhouse_Diabled() {
  AddsCalling* calling = AddsCalling::Instance();
  return calling && calling->InhouseDisabled();
}

void CrossPromoController::FetchInhouseData() { StartCoroutine(DownloadJsonDescriptor()); }

std::string CrossPromoController::ResolvedDescriptorUrl() const {
  std::string url = DescriptorUrl;
  const std::string marker = "{services}";
  if (const size_t at = url.find(marker); at != std::string::npos) {
    const std::string base = Settings::GetString("services.json", "Base", "");
    if (base.empty()) return "";  // offline: no services configured
    url.replace(at, marker.size(), base);
  }
  return url;
}

Routine CrossPromoController::DownloadJsonDescriptor() {
  const std::string url = ResolvedDescriptorUrl();
  if (url.empty()) {
    DebugLog("CrossPromo: WWW error: no descriptor address");
    co_return;
  }
  WebRequestOptions options = WebRequest::DefaultOptions();
  options.maxBytes = kMaxDescriptorBytes;
  auto request = WebRequest::Get(url, options);
  co_await WaitFor(*request);
  if (!request->Succeeded()) {
    DebugLog("CrossPromo: WWW error: " + request->Error());
    co_return;
  }
  DebugLog("CrossPromo: Descriptor downloaded");
  parsedjson = request->Text();
  co_await HandleResponse(parsedjson);
}

CrossPromoController::AppItem CrossPromoController::parseItem(const nlohmann::json& node) {
  AppItem item;
  if (!node.is_object()) return item;
  auto text = [&](const char* key) {
    auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  item.AppTitle = text("AppTitle");
  item.IconUrl = text("IconUrl");
  item.Id = text("Id");
  return item;
}

CrossPromoController::CrossPromoDescriptor CrossPromoController::ParseResponse(const std::string& json) {
  CrossPromoDescriptor result;
  const auto doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return result;
  const auto list = doc.find(std::string(KEY_APPLIST) + KEY_ANDROID);
  if (list == doc.end() || !list->is_array()) return result;
  for (const auto& node : *list) {
    if (static_cast<int>(result.Items.size()) >= kMaxApps) break;
    result.Items.push_back(parseItem(node));
  }
  result.AppsCount = static_cast<int>(result.Items.size());
  return result;
}

Routine CrossPromoController::HandleResponse(std::string responseJson) {
  descriptor = ParseResponse(responseJson);
  if (inHouse == InHouse::LevelAd || inHouse == InHouse::Icon) {
    std::string error;
    if (!PersistentData::WriteFileAtomically(Utils::GetSettingsFilePath(inHouse), responseJson, &error)) {
      DebugLog("CrossPromo: cannot keep the descriptor: " + error);
    }
  }
  if (descriptor.AppsCount <= 0) co_return;
  for (int i = 0; i < descriptor.AppsCount; ++i) {
    const bool loaded = co_await downloadImage(i);
    if (loaded) {
      if (!isAppInstalled(descriptor.Items[static_cast<size_t>(i)].Id)) Apps.push_back(descriptor.Items[static_cast<size_t>(i)]);
    } else {
      DebugLog("CrossPromo: Failded to load image");
    }
  }
  if (ShowAdOnStart) ShowAd();
}

Routine CrossPromoController::HandleResponseFromOldFile() {
  const std::string path = Utils::GetSettingsFilePath(inHouse);
  std::string text;
  if (!Utils::ConfigFileExists(inHouse) || !PersistentData::ReadFile(path, text, kMaxDescriptorBytes)) {
    co_await DownloadJsonDescriptor();
    co_return;
  }
  descriptor = ParseResponse(text);
  if (descriptor.AppsCount <= 0) co_return;
  for (const AppItem& item : descriptor.Items) {
    // The pictures of the earlier run are expected on disk; an id that cannot name one is skipped.
    if (Utils::IsSafeId(item.Id) && !isAppInstalled(item.Id)) Apps.push_back(item);
  }
  if (ShowAdOnStart) ShowAd();
}

BasicRoutine<bool> CrossPromoController::downloadImage(int index) {
  if (index < 0 || index >= static_cast<int>(descriptor.Items.size())) co_return false;
  const AppItem item = descriptor.Items[static_cast<size_t>(index)];
  const std::string path = Utils::GetImagePath(inHouse, item.Id);
  if (path.empty()) {
    DebugLog("CrossPromo: WWW error: unusable app id \"" + item.Id + "\"");
    co_return false;
  }
  WebRequestOptions options = WebRequest::DefaultOptions();
  options.maxBytes = kMaxPictureBytes;
  auto request = WebRequest::Get(item.IconUrl, options);
  co_await WaitFor(*request);
  if (!request->Succeeded()) {
    DebugLog("CrossPromo: WWW error: " + request->Error());
    co_return false;
  }
  // Only a picture that decodes is kept: anything else would show as a broken ad.
  const std::string& bytes = request->Bytes();
  std::string why;
  if (!ImageCodec::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), &why)) {
    DebugLog("CrossPromo: WWW error: not a picture (" + why + ")");
    co_return false;
  }
  std::string error;
  if (!PersistentData::WriteFileAtomically(path, bytes, &error)) {
    DebugLog("CrossPromo: WWW error: cannot write " + path + ": " + error);
    co_return false;
  }
  downloadedFiles.push_back(path);
  co_return true;
}

bool CrossPromoController::isAppInstalled(const std::string& bundleID) {
  DebugLog(" ********LaunchOtherApp " + bundleID);
  // On a desktop the apps counted as installed are a setting: a comma-separated list of ids.
  const std::string installed = Settings::GetString("crosspromo.json", "InstalledApps", "");
  std::stringstream list(installed);
  std::string id;
  while (std::getline(list, id, ',')) {
    const size_t b = id.find_first_not_of(" \t");
    const size_t e = id.find_last_not_of(" \t");
    if (b != std::string::npos && id.substr(b, e - b + 1) == bundleID) return true;
  }
  return false;
}

bool CrossPromoController::IsFileReadable(const std::string& filePath) {
  std::error_code ec;
  if (filePath.empty() || !std::filesystem::is_regular_file(filePath, ec)) return false;
  std::ifstream in(filePath, std::ios::binary);
  return in.good();
}

void CrossPromoController::OnApplicationQuit() {
  for (const std::string& path : downloadedFiles) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  downloadedFiles.clear();
}

// --- display ---------------------------------------------------------------------------------------

void CrossPromoController::ShowAd() {
  if (!GetGameObject().ActiveInHierarchy()) return;
  if (ShowingAdRoutine) StopCoroutine(ShowingAdRoutine);
  ShowingAdRoutine = StartCoroutine(ShowingInhouseAd());
}

Routine CrossPromoController::ShowingInhouseAd() {
  AddsCalling* calling = AddsCalling::Instance();
  if ((calling && calling->NoAdsPurchased()) || Inhouse_Diabled()) co_return;
  if (Apps.empty()) co_return;
  while (SelectedIndex == LastIndex && Apps.size() >= 2) {
    SelectedIndex = Random::Range(0, static_cast<int>(Apps.size()));
    if (SelectedIndex == LastIndex) co_await NextFrame();
  }
  if (SelectedIndex < 0 || SelectedIndex >= static_cast<int>(Apps.size())) SelectedIndex = 0;
  LastIndex = SelectedIndex;
  const AppItem& item = Apps[static_cast<size_t>(SelectedIndex)];
  auto sprite = Utils::GetPromoSprite(inHouse, item.Id);
  if (!sprite) co_return;
  if (PromoImage) PromoImage->sprite = sprite;
  if (PromoWindow) PromoWindow->SetActive(true);
  IsShowing = true;
}

void CrossPromoController::Reflect(TypeBuilder<CrossPromoController>& t) {
  t.Field("ShowAdOnStart", &CrossPromoController::ShowAdOnStart)
      .Field("RefreshTime", &CrossPromoController::RefreshTime)
      .Field("DescriptorUrl", &CrossPromoController::DescriptorUrl)
      .Field("LogOn", &CrossPromoController::LogOn)
      .Field("PromoWindow", &CrossPromoController::PromoWindow)
      .Field("PlayBtn", &CrossPromoController::PlayBtn)
      .Field("OkBtn", &CrossPromoController::OkBtn)
      .Field("PromoImage", &CrossPromoController::PromoImage)
      .Field("inHouse", &CrossPromoController::inHouse)
      .Field("UseOldFile", &CrossPromoController::UseOldFile)
      .Field("GAString", &CrossPromoController::GAString)
      .Field("AppName", &CrossPromoController::AppName)
      .Field("AppIcon", &CrossPromoController::AppIcon)
      .Field("AppOpenAppName", &CrossPromoController::AppOpenAppName)
      .Field("AppOpenAppIcon", &CrossPromoController::AppOpenAppIcon)
      .Operation("FetchInhouseData", &CrossPromoController::FetchInhouseData)
      .Operation("ShowAd", &CrossPromoController::ShowAd);
}

BC_REGISTER(CrossPromoController)
BC_REGISTER_ENUM(InHouse, {{"TopBanner", InHouse::TopBanner},
                           {"SmartBanner", InHouse::SmartBanner},
                           {"Icon", InHouse::Icon},
                           {"Big", InHouse::Big},
                           {"Native", InHouse::Native},
                           {"InhouseAd", InHouse::InhouseAd},
                           {"AppOpen", InHouse::AppOpen},
                           {"LevelAd", InHouse::LevelAd}})
