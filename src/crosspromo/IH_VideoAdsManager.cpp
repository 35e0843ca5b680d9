// IH_VideoAdsManager: the in-house start-up decision and the video list.
#include "crosspromo/IH_VideoAdsManager.h"

#include <algorithm>
#include <filesystem>

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AdsProvider.h"
#include "crosspromo/IH_AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/files/PersistentData.h"
#include "platform/files/Settings.h"
#include "platform/net/WebRequest.h"

using namespace engine;

// Decides at start-up whether the in-house slots fetch their data or are destroyed, and separately
// downloads the promo videos. The start-up routine waits for the ad settings, then acts on the
// slot list of IH_AdsManager. FetchVideos runs the other path: descriptor text, parsed app list,
// then one video file per app in the persistent folder. The paths written are remembered in
// downloadedFiles and removed when the application quits.
IH_VideoAdsManager* IH_VideoAdsManager::Instance() {
  if (!instance_) {
    if (World* world = World::CurrentOrNull()) instance_ = Ref<IH_VideoAdsManager>(world->FindObjectOfType<IH_VideoAdsManager>());
  }
  return instance_.Get();
}

void IH_VideoAdsManager::Awake() {
  if (!instance_) instance_ = Ref<IH_VideoAdsManager>(this);
}

void IH_VideoAdsManager::OnDestroy() {
  if (instance_.Get() == this) instance_ = {};
}

void IH_VideoAdsManager::Start() { StartCoroutine(StartupDecision()); }

Routine IH_VideoAdsManager::StartupDecision() {
  // With no settings link there is no load to wait for, so a fixed 3 seconds of real time pass
  // instead. Otherwise the flag is checked once per frame, and no slot is touched until it is set.
  if (AddIds::JsonLink.empty()) {
    co_await WaitForSecondsRealtime(3);
  } else {
    while (!AdsProvider::Is_JsonLoaded) co_await NextFrame();
  }
  IH_AdsManager* slots = IH_AdsManager::Instance();
  if (!slots) co_return;
  Adds* adds = Adds::Instance();
  // Slots fetch only on an explicit No. A missing Adds object counts as disabled, so the slots are
  // destroyed in that case too.
  if (adds && adds->DisableInhouse == Adds::Status::No) {
    for (auto& slot : slots->promoControllers) {
      if (slot) slot->FetchInhouseData();
    }
  } else {
    slots->DestroyCrossPromo();
  }
}

void IH_VideoAdsManager::FetchVideos() { StartCoroutine(DownloadJsonDescriptor()); }

Routine IH_VideoAdsManager::DownloadJsonDescriptor() {
  std::string url = DescriptorUrl;
  if (const size_t at = url.find("{services}"); at != std::string::npos) {
    const std::string base = Settings::GetString("services.json", "Base", "");
    // 10 is the length of "{services}": with base "B", "{services}/v.json" becomes "B/v.json". An
    // empty base empties the whole address, which ends in the error below rather than a request to
    // a half-built one.
    url = base.empty() ? "" : url.replace(at, 10, base);
  }
  if (url.empty()) {
    Log::Error("CrossPromo: WWW error: no video descriptor address");
    co_return;
  }
  WebRequestOptions options = WebRequest::DefaultOptions();
  options.maxBytes = CrossPromoController::kMaxDescriptorBytes;
  auto request = WebRequest::Get(url, options);
  co_await WaitFor(*request);
  if (!request->Succeeded()) {
    Log::Error("CrossPromo: WWW error: " + request->Error());
    co_return;
  }
  Log::Debug("CrossPromo: Descriptor downloaded");
  parsedjson = request->Text();
  co_await HandleResponse(parsedjson);
}

// The text is taken by value so that the coroutine owns its copy across the waits below.
Routine IH_VideoAdsManager::HandleResponse(std::string responseJson) {
  descriptor = CrossPromoController::ParseResponse(responseJson);
  Apps.insert(Apps.end(), descriptor.Items.begin(), descriptor.Items.end());
  // Videos load one after another, and a failure is logged without stopping the rest.
  for (int i = 0; i < descriptor.AppsCount; ++i) {
    // Files are named by position, so a second fetch rewrites the same names.
    const bool loaded = co_await DownloadVideo(i);
    if (!loaded) Log::Error("CrossPromo: Failded to load Video");
  }
}

std::string IH_VideoAdsManager::VideoPath(int index) {
  return PersistentData::Path() + "/tempVideo" + std::to_string(index) + ".mp4";
}

BasicRoutine<bool> IH_VideoAdsManager::DownloadVideo(int index) {
  // The index is checked before Apps is read, so a position without an entry gives false and no
  // request.
  if (index < 0 || index >= static_cast<int>(Apps.size())) co_return false;
  WebRequestOptions options = WebRequest::DefaultOptions();
  options.maxBytes = kMaxVideoBytes;
  auto request = WebRequest::Get(Apps[static_cast<size_t>(index)].IconUrl, options);
  co_await WaitFor(*request);
  if (!request->Succeeded()) {
    Log::Error(request->Error());
    co_return false;
  }
  const std::string path = VideoPath(index);
  std::string error;
  if (!PersistentData::WriteFileAtomically(path, request->Bytes(), &error)) {
    Log::Error("cannot write " + path + ": " + error);
    co_return false;
  }
  // A path is listed once even when its file is rewritten, and only after a successful write.
  if (std::find(downloadedFiles.begin(), downloadedFiles.end(), path) == downloadedFiles.end()) downloadedFiles.push_back(path);
  co_return true;
}

void IH_VideoAdsManager::OnApplicationQuit() {
  for (const std::string& path : downloadedFiles) {
    std::error_code ec;
    // The error_code form does not throw, so a file that cannot be removed does not keep the
    // others from being deleted.
    std::filesystem::remove(path, ec);
  }
  downloadedFiles.clear();
}

void IH_VideoAdsManager::Reflect(TypeBuilder<IH_VideoAdsManager>& t) {
  t.Field("DescriptorUrl", &IH_VideoAdsManager::DescriptorUrl).Operation("FetchVideos", &IH_VideoAdsManager::FetchVideos);
}

BC_REGISTER(IH_VideoAdsManager)
