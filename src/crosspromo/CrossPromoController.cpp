// CrossPromoController: descriptor, pictures, installed check, cache and clean-up.
#include "crosspromo/CrossPromoController.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsManager.h"
#include "ads/DeviceTypeChecker.h"
#include "ads/LevelsAdsHandler.h"
#include "crosspromo/IH_AdsManager.h"
#include "crosspromo/IH_VideoAdsManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Asset.h"
#include "platform/core/Transform.h"
#include "platform/device/Application.h"
#include "platform/tween/TweenSet.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/UiTweens.h"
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
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/video/VideoPlayer.h"

using namespace engine;

void CrossPromoController::DebugLog(const std::string& text) const {
  if (LogOn) Log::Debug(text);
}

// The window starts hidden. With UseOldFile the slot then loads itself from the kept descriptor;
// without it nothing is loaded until FetchInhouseData is called.
void CrossPromoController::Start() {
  if (PromoWindow) PromoWindow->SetActive(false);
  if (ShowAdOnStart && Inhouse_Diabled()) {
    World::Current().Destroy(&GetGameObject());
    // The return matters: the object has just been given up, so no loading may be started on it.
    return;
  }
  if (UseOldFile) StartCoroutine(HandleResponseFromOldFile());
}

// Without an AddsCalling instance the in-house ads count as enabled.
bool CrossPromoController::Inhouse_Diabled() {
  AddsCalling* calling = AddsCalling::Instance();
  return calling && calling->InhouseDisabled();
}

void CrossPromoController::FetchInhouseData() { StartCoroutine(DownloadJsonDescriptor()); }

// Puts the configured base in place of the marker: "{services}/list.json" with base B becomes
// "B/list.json". An address without the marker comes back unchanged, and an empty result tells the
// caller not to send a request.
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
  // The same limit applies when HandleResponseFromOldFile reads the kept copy, so a descriptor
  // that was accepted here is not too large to be read back.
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

// Tolerates bad input: a node that is no object, a missing key or a value that is no string leaves
// the field empty. Such an item still enters the list and is sorted out later, when its picture is
// fetched.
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

// Turns the descriptor into a list and gives an empty one for anything unusable, so callers need
// to check just AppsCount.
CrossPromoController::CrossPromoDescriptor CrossPromoController::ParseResponse(const std::string& json) {
  CrossPromoDescriptor result;
  // The last argument switches exceptions off; malformed text yields a discarded value, which is
  // tested next.
  const auto doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return result;
  const auto list = doc.find(std::string(KEY_APPLIST) + KEY_ANDROID);
  if (list == doc.end() || !list->is_array()) return result;
  for (const auto& node : *list) {
    // Entries beyond kMaxApps are ignored, which bounds the number of downloads that follow.
    if (static_cast<int>(result.Items.size()) >= kMaxApps) break;
    result.Items.push_back(parseItem(node));
  }
  // Taken from the list as built and not from the input, so loops up to AppsCount stay inside
  // Items.
  result.AppsCount = static_cast<int>(result.Items.size());
  return result;
}

// Keeps the descriptor for the next run, then fetches the pictures one after another and builds
// Apps, the list that picture ads are chosen from.
Routine CrossPromoController::HandleResponse(std::string responseJson) {
  descriptor = ParseResponse(responseJson);
  // Just these two slots keep their descriptor on disk from here; the others hold it in memory.
  if (inHouse == InHouse::LevelAd || inHouse == InHouse::Icon) {
    std::string error;
    if (!PersistentData::WriteFileAtomically(Utils::GetSettingsFilePath(inHouse), responseJson, &error)) {
      // A failed write is merely logged. This run goes on with the descriptor in memory.
      DebugLog("CrossPromo: cannot keep the descriptor: " + error);
    }
  }
  if (descriptor.AppsCount <= 0) co_return;
  for (int i = 0; i < descriptor.AppsCount; ++i) {
    const bool loaded = co_await downloadImage(i);
    if (loaded) {
      // The installed check comes after the download, so the picture of an installed app has
      // already been saved and noted for removal at quit. It is just not offered in Apps.
      if (!isAppInstalled(descriptor.Items[static_cast<size_t>(i)].Id)) Apps.push_back(descriptor.Items[static_cast<size_t>(i)]);
    } else {
      DebugLog("CrossPromo: Failded to load image");
    }
  }
  // The ad waits for the whole list, including downloads that fail, so the first choice is made
  // among all usable apps.
  if (ShowAdOnStart) ShowAd();
}

// Starts from the descriptor kept by an earlier run, which saves fetching it again.
Routine CrossPromoController::HandleResponseFromOldFile() {
  const std::string path = Utils::GetSettingsFilePath(inHouse);
  std::string text;
  if (!Utils::ConfigFileExists(inHouse) || !PersistentData::ReadFile(path, text, kMaxDescriptorBytes)) {
    // With no readable copy the normal download takes over. It ends in HandleResponse, which fills
    // Apps and shows the ad itself, hence the return.
    co_await DownloadJsonDescriptor();
    co_return;
  }
  descriptor = ParseResponse(text);
  if (descriptor.AppsCount <= 0) co_return;
  for (int i = 0; i < descriptor.AppsCount; ++i) {
    // A copy, not a reference: a FetchInhouseData finishing during the wait below would replace
    // descriptor and its items.
    const AppItem item = descriptor.Items[static_cast<size_t>(i)];
    // An id that cannot name a picture is skipped. The pictures of an earlier run were removed when
    // it quit, so one that is not on disk is fetched again (the descriptor is still the cached one).
    if (!Utils::IsSafeId(item.Id) || isAppInstalled(item.Id)) continue;
    if (!IsFileReadable(Utils::GetImagePath(inHouse, item.Id))) {
      const bool loaded = co_await downloadImage(i);
      if (!loaded) {
        DebugLog("CrossPromo: Failded to load image");
        continue;
      }
    }
    Apps.push_back(item);
  }
  if (ShowAdOnStart) ShowAd();
}

// Gives true once the picture is on disk and noted in downloadedFiles. Each failure is logged and
// gives false, so the caller can go on with the next app; a bad index gives false silently.
BasicRoutine<bool> CrossPromoController::downloadImage(int index) {
  if (index < 0 || index >= static_cast<int>(descriptor.Items.size())) co_return false;
  // Copied for the same reason as above: the item must outlive the wait for the network.
  const AppItem item = descriptor.Items[static_cast<size_t>(index)];
  const std::string path = Utils::GetImagePath(inHouse, item.Id);
  // An empty path means the id cannot serve as a file name. Stopping here means no request is sent
  // for it.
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
  // Decoding serves as a test; its result is dropped and the bytes are stored as received.
  if (!ImageCodec::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), &why)) {
    DebugLog("CrossPromo: WWW error: not a picture (" + why + ")");
    co_return false;
  }
  std::string error;
  if (!PersistentData::WriteFileAtomically(path, bytes, &error)) {
    DebugLog("CrossPromo: WWW error: cannot write " + path + ": " + error);
    co_return false;
  }
  // Added after the write has succeeded, so the list names files this run really wrote.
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
    // Blanks around an entry are cut off: " a.b , c.d" yields "a.b" and "c.d". An entry of blanks
    // alone is skipped, and the comparison is exact, including case.
    const size_t b = id.find_first_not_of(" \t");
    const size_t e = id.find_last_not_of(" \t");
    if (b != std::string::npos && id.substr(b, e - b + 1) == bundleID) return true;
  }
  return false;
}

// False for an empty path, a folder or a file that cannot be opened. The error-code overload keeps
// a file system error from throwing.
bool CrossPromoController::IsFileReadable(const std::string& filePath) {
  std::error_code ec;
  if (filePath.empty() || !std::filesystem::is_regular_file(filePath, ec)) return false;
  std::ifstream in(filePath, std::ios::binary);
  return in.good();
}

// Removes the pictures written in this run; the kept descriptor is not in the list and stays. A
// file that is already gone is passed over, as the error code is ignored.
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
  // An earlier routine may still be waiting for a frame; two at once would fight over
  // SelectedIndex and the button.
  if (ShowingAdRoutine) StopCoroutine(ShowingAdRoutine);
  ShowingAdRoutine = StartCoroutine(ShowingInhouseAd());
}

void CrossPromoController::ShowPictureAd() {
  if (!GetGameObject().ActiveInHierarchy()) return;
  if (ShowingAdRoutine) StopCoroutine(ShowingAdRoutine);
  // The picture path does not stop a video itself, so this has to happen before it starts.
  StopVideo();
  ShowingAdRoutine = StartCoroutine(ShowingInhouseAd(true));
}

namespace {
CrossPromoController* SlotOf(InHouse format) {
  IH_AdsManager* manager = IH_AdsManager::Instance();
  return manager ? manager->Slot(format) : nullptr;
}
bool SlotShowing(InHouse format) {
  CrossPromoController* slot = SlotOf(format);
  return slot && slot->IsShowing;
}
// Null in, null out, so callers can chain lookups on parts a slot may lack.
GameObject* ChildObject(Component* of, int index) {
  if (!of) return nullptr;
  Transform* child = of->GetTransform().GetChild(index);
  return child ? &child->GetGameObject() : nullptr;
}
}  // namespace

bool CrossPromoController::CanShowVideoAd() {
  Adds* adds = Adds::Instance();
  if (!adds || adds->DisableInhouse != Adds::Status::No) return false;
  // Relies on the numeric order of InHouse: slots numbered below Icon do not get videos. A new
  // value must be placed with this in mind.
  if (static_cast<int>(inHouse) < static_cast<int>(InHouse::Icon)) return false;
  IH_VideoAdsManager* videos = IH_VideoAdsManager::Instance();
  if (!videos || videos->Apps.empty() || videos->downloadedFiles.empty()) return false;
  if (inHouse == InHouse::LevelAd) {
    auto* tile = GetComponent<LevelsAdsHandler>();
    // A level tile must also ask for video itself through useVideo.
    if (!tile || !tile->useVideo) return false;
  }
  return true;
}

bool CrossPromoController::IsVideoPlaying() const { return m_VideoPlayer && m_VideoPlayer->isPlaying(); }

void CrossPromoController::StopVideo() {
  // The listeners go first, so a video that has been given up can no longer schedule a refresh or
  // trigger the picture fallback.
  preparedListener_.Disconnect();
  failedListener_.Disconnect();
  if (m_VideoPlayer && (m_VideoPlayer->isPlaying() || m_VideoPlayer->isPrepared() || m_VideoPlayer->isPaused())) {
    m_VideoPlayer->Stop();
  }
}

void CrossPromoController::OnVideoFailed() {
  // The player has logged why; the slot shows the app's picture rather than an empty surface.
  StopVideo();
  if (ShowingAdRoutine) StopCoroutine(ShowingAdRoutine);
  if (!GetGameObject().ActiveInHierarchy()) return;
  ShowingAdRoutine = StartCoroutine(ShowingInhouseAd(true));
}

void CrossPromoController::OnDisable() { StopVideo(); }

void CrossPromoController::OnDestroy() {
  StopVideo();
  // The texture is created for level tiles alone. The player lets go of it before the slot does,
  // but just if it still points to this one.
  if (inHouse == InHouse::LevelAd && renderTexture) {
    if (m_VideoPlayer && m_VideoPlayer->targetTexture == renderTexture) m_VideoPlayer->targetTexture.reset();
    renderTexture.reset();
  }
}

// False means the file gave no sprite. A missing target is not a failure, so the rest of the ad
// can still be set up.
bool CrossPromoController::ShowPicture(const std::string& path, Image* target) const {
  auto sprite = Utils::SpriteFromTex2d(Utils::LoadPNG(path));
  if (!sprite) return false;
  if (target) target->sprite = sprite;
  return true;
}

// Picks a video or a picture, prepares it, wires the button, adds the extras of the AppOpen and
// InhouseAd slots and finally marks the slot as showing. An early exit leaves IsShowing as it was.
Routine CrossPromoController::ShowingInhouseAd(bool pictureOnly) {
  AddsCalling* calling = AddsCalling::Instance();
  if ((calling && calling->NoAdsPurchased()) || Inhouse_Diabled()) co_return;
  // The native slot gives way while a larger in-house slot is showing.
  if (inHouse == InHouse::Native) {
    // (The first network's adapter has no native banner of its own, so only our slots can cover it.)
    if (SlotShowing(InHouse::InhouseAd) || SlotShowing(InHouse::Big)) co_return;
  }
  const bool video = !pictureOnly && CanShowVideoAd();
  // The layout is fixed: the video surface is the picture's first child, and the animator sits on
  // the picture's parent.
  GameObject* surface = ChildObject(PromoImage.Get(), 0);
  Transform* animatorHolder = PromoImage ? PromoImage->GetTransform().Parent() : nullptr;
  Animator* animator = animatorHolder ? animatorHolder->GetGameObject().GetComponent<Animator>() : nullptr;
  AppItem item;
  if (video) {
    IH_VideoAdsManager* videos = IH_VideoAdsManager::Instance();
    if (inHouse == InHouse::LevelAd) {
      if (auto* tile = GetComponent<LevelsAdsHandler>()) SelectedIndex = tile->InhouseIndex;
    } else {
      // After a show both indexes are equal, so this draws until the app differs: with LastIndex
      // 2, a draw of 2 waits a frame and tries again, a draw of 0 ends the loop. With fewer than
      // two files it would not end, hence the size test.
      while (SelectedIndex == LastIndex && videos->downloadedFiles.size() >= 2) {
        SelectedIndex = Random::Range(0, static_cast<int>(videos->downloadedFiles.size()));
        if (SelectedIndex == LastIndex) co_await NextFrame();
      }
    }
    LastIndex = SelectedIndex;
    m_VideoPlayer = Ref<VideoPlayer>(surface ? surface->GetComponent<VideoPlayer>() : nullptr);
    // The index was drawn from downloadedFiles but is used on Apps, so it is checked against that
    // list too.
    if (SelectedIndex < 0 || SelectedIndex >= static_cast<int>(videos->Apps.size())) co_return;
    item = videos->Apps[static_cast<size_t>(SelectedIndex)];
    // Finds the first entry with this id, whose position names the file. With ids a, b, a and
    // index 2 the result is 0. The search ends because the item comes from the same list.
    int position = 0;
    while (videos->Apps[static_cast<size_t>(position)].Id != item.Id) ++position;
    const std::string file = IH_VideoAdsManager::VideoPath(position);
    // A video that did not arrive leaves its gap: nothing is shown this time.
    if (!IsFileReadable(file)) co_return;
    if (!m_VideoPlayer) {
      DebugLog("CrossPromo: no video player under the promo picture");
      co_return;
    }
    if (surface) surface->SetActive(true);
    if (inHouse == InHouse::LevelAd) {
      // Made once and reused by later shows of the tile; the player draws into it and the raw
      // image displays it.
      if (!renderTexture) renderTexture = std::make_shared<RenderTexture>(512, 512);
      if (auto* raw = surface ? surface->GetComponent<RawImage>() : nullptr) raw->SetTexture(renderTexture);
      m_VideoPlayer->targetTexture = renderTexture;
    }
    // Besides ending the previous video this drops its listeners, which would otherwise act on the
    // new one.
    StopVideo();
    m_VideoPlayer->url = file;
    if (PromoWindow) PromoWindow->SetActive(true);
    m_VideoPlayer->Prepare();
    // The next app follows after one play of the video.
    preparedListener_ = m_VideoPlayer->prepareCompleted.Add(this, [this] {
      if (m_VideoPlayer && m_VideoPlayer->frameRate() > 0) {
        // Length is frames divided by rate: 300 frames at 30 per second refresh after 10 s. The
        // test for a positive rate avoids dividing by zero.
        ResetAd(static_cast<float>(static_cast<double>(m_VideoPlayer->frameCount()) / m_VideoPlayer->frameRate()));
      }
    });
    failedListener_ = m_VideoPlayer->errorReceived.Add(this, [this](const std::string&) { OnVideoFailed(); });
    // The animator rests during a video; the picture branch switches it on again.
    if ((inHouse == InHouse::Icon || inHouse == InHouse::LevelAd) && animator) animator->SetEnabled(false);
  } else {
    if (Apps.empty()) co_return;
    if (inHouse == InHouse::LevelAd) {
      // A tile always shows the app of its own index.
      if (auto* tile = GetComponent<LevelsAdsHandler>(); tile && tile->InhouseIndex >= 0) SelectedIndex = tile->InhouseIndex;
      // A tile without an app of its own shows nothing, whereas the other slots fall back to the
      // first app below.
      if (SelectedIndex >= static_cast<int>(Apps.size())) co_return;
    }
    while (inHouse != InHouse::LevelAd && SelectedIndex == LastIndex && Apps.size() >= 2) {
      SelectedIndex = Random::Range(0, static_cast<int>(Apps.size()));
      if (SelectedIndex == LastIndex) co_await NextFrame();
    }
    // With a single app the loop above does not draw, so an index outside the list has to be
    // brought back here.
    if (SelectedIndex < 0 || SelectedIndex >= static_cast<int>(Apps.size())) SelectedIndex = 0;
    LastIndex = SelectedIndex;
    // Scheduled before the picture is loaded, so a slot whose picture fails still gets another try
    // after RefreshTime.
    ResetAd(RefreshTime);
    // Hides the video surface for a picture. The "Banner" slot keeps its surface unless a picture
    // was asked for explicitly.
    if (pictureOnly || GAString != "Banner") {
      if (surface) surface->SetActive(false);
    }
    item = Apps[static_cast<size_t>(SelectedIndex)];
    if (!ShowPicture(Utils::GetImagePath(inHouse, item.Id), PromoImage.Get())) co_return;
    if ((inHouse == InHouse::Icon || inHouse == InHouse::LevelAd) && animator) animator->SetEnabled(true);
  }

  // Kept in a member because CloseCounter runs the same action at the end of its countdown.
  btnACtion = getBtnAction(item.Id);
  if (PlayBtn) {
    // Without this each show would add another pair of listeners, and one tap would be counted and
    // opened several times.
    PlayBtn->onClick.RemoveAllListeners();
    PlayBtn->onClick.AddListener(this, [this] { InhouseAnalytics(); });
    PlayBtn->onClick.AddListener(this, [this] {
      if (btnACtion) btnACtion();
    });
  }

  if (inHouse == InHouse::AppOpen || inHouse == InHouse::InhouseAd) {
    if (inHouse == InHouse::AppOpen) {
      // AppName and AppIcon describe this game itself; the AppOpenApp fields below describe the
      // promoted app.
      if (AppName) AppName->text = ShortProductName(Application::ProductName());
      if (AppIcon) AppIcon->sprite = GetAppIcon();
    }
    if (AppOpenAppName) AppOpenAppName->text = item.AppTitle;
    if (AppOpenAppIcon) {
      if (auto* tweens = AppOpenAppIcon->GetGameObject().GetComponent<TweenSet>()) {
        tweens->Restart(inHouse == InHouse::AppOpen ? "AppOpen_Icon" : "Inhouse_Icon");
      }
    }
    // The promoted app's icon comes from the Icon slot's pictures of this run.
    CrossPromoController* icons = SlotOf(InHouse::Icon);
    // Without a matching icon the routine ends here, before the close countdown is started and the
    // slot is marked as showing.
    if (!icons || SelectedIndex >= static_cast<int>(icons->downloadedFiles.size())) co_return;
    if (!ShowPicture(icons->downloadedFiles[static_cast<size_t>(SelectedIndex)], AppOpenAppIcon.Get())) co_return;
    if (inHouse == InHouse::AppOpen) {
      if (PromoImage) {
        if (auto* fitter = PromoImage->GetGameObject().GetComponent<AspectRatioFitter>()) {
          fitter->aspectRatio = DeviceTypeChecker::GetDeviceType() == ENUM_Device_Type::Tablet ? 1.0f : 1.8f;
        }
      }
    } else {
      // A new show starts its own countdown; an earlier one would fight it over the close button.
      if (closeRoutine_) StopCoroutine(closeRoutine_);
      closeRoutine_ = StartCoroutine(CloseCounter());
      if (AppOpenAppName) {
        // The title panel goes with the video; a picture carries the app's name itself.
        Transform* parent = AppOpenAppName->GetTransform().Parent();
        Transform* title = parent ? parent->Parent() : nullptr;
        if (title) title->GetGameObject().SetActive(video);
      }
    }
    // The native banner is taken down while one of these two slots is up; HideInhouseAd asks for
    // it back.
    if (SlotShowing(InHouse::Native) || (calling && calling->CanShowNativeAd)) {
      if (calling) calling->HideNativeBanner();
    }
  }
  if (PromoWindow) PromoWindow->SetActive(true);
  // Raised last, since SlotShowing reads it to decide whether this slot covers the native one.
  IsShowing = true;
}

std::string CrossPromoController::ShortProductName(const std::string& name) {
  // Counted in characters, not bytes, so a name is never cut inside a letter.
  std::vector<size_t> starts;
  for (size_t i = 0; i < name.size(); ++i) {
    // In UTF-8 a byte of the form 10xxxxxx continues a character, so the other bytes mark where
    // one starts. A two-byte letter thus counts once.
    if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  if (starts.size() < 17) return name;
  // starts[16] is where the 17th character begins. A name of 16 characters is returned whole; one
  // of 20 becomes its first 16 plus the dots, 19 in total.
  return name.substr(0, starts[16]) + "...";
}

// Starts the countdown to the next app. InhouseAd and LevelAd slots do not rotate; for the others
// a new countdown replaces the old, so one timer runs at a time.
void CrossPromoController::ResetAd(float refreshTime) {
  if (inHouse == InHouse::InhouseAd || inHouse == InHouse::LevelAd) return;
  if (RefreshRoutine) StopCoroutine(RefreshRoutine);
  RefreshRoutine = StartCoroutine(RefreshAd(refreshTime));
}

Routine CrossPromoController::RefreshAd(float refreshTime) {
  co_await WaitForSecondsRealtime(refreshTime);
  // Cleared before ShowAd, because that leads back to ResetAd, which would otherwise stop the very
  // routine that is running.
  RefreshRoutine = {};
  ShowAd();
}

// Locks the close button for 7.5 s: one second of lead, five one-second steps, one more second at
// 0 and a last half. It counts real time, so a time scale of 0 does not hold it. The button's
// children must stay in the order ring, cancel, count.
Routine CrossPromoController::CloseCounter() {
  GameObject* ring = ChildObject(OkBtn.Get(), 0);
  GameObject* cancel = ChildObject(OkBtn.Get(), 1);
  GameObject* count = ChildObject(OkBtn.Get(), 2);
  Image* ringImage = ring ? ring->GetComponent<Image>() : nullptr;
  Text* countText = count ? count->GetComponent<Text>() : nullptr;
  auto setCount = [&](int n) {
    if (countText) countText->text = std::to_string(n);
  };
  if (OkBtn) OkBtn->SetInteractable(false);
  if (ringImage) ringImage->SetFillAmount(0);
  if (ring) ring->SetActive(true);
  if (cancel) cancel->SetActive(false);
  setCount(5);
  if (count) count->SetActive(true);
  co_await WaitForSecondsRealtime(1);
  // The ring fills over the same five seconds in which the loop counts from 4 down to 0;
  // SetUpdate(true) keeps the tween on unscaled time like the waits.
  if (ringImage) tween::FillAmount(*ringImage, 1, 5).SetEase(Ease::Linear).SetUpdate(true);
  setCount(5);
  for (int n = 4; n >= 0; --n) {
    co_await WaitForSecondsRealtime(1);
    setCount(n);
  }
  co_await WaitForSecondsRealtime(1);
  if (cancel) cancel->SetActive(true);
  if (count) count->SetActive(false);
  if (ring) ring->SetActive(false);
  co_await WaitForSecondsRealtime(0.5f);
  if (OkBtn) OkBtn->SetInteractable(true);
  // The action set for the current app also runs here, without a tap on PlayBtn.
  if (btnACtion) btnACtion();
}

void CrossPromoController::HideInhouseAd() {
  // The pending refresh goes first, or it would call ShowAd and reopen the window after it was
  // closed.
  if (RefreshRoutine) {
    StopCoroutine(RefreshRoutine);
    RefreshRoutine = {};
  }
  if (PromoWindow) PromoWindow->SetActive(false);
  // Must be cleared before the native ad is asked back below, since the native slot refuses to
  // show while InhouseAd is marked as showing.
  IsShowing = false;
  StopVideo();
  if (inHouse == InHouse::InhouseAd || inHouse == InHouse::AppOpen) {
    AddsCalling* calling = AddsCalling::Instance();
    if (calling && calling->CanShowNativeAd) calling->ShowNativeAd();
  }
}

void CrossPromoController::HideNativeBanner() {
  AddsCalling* calling = AddsCalling::Instance();
  if (!calling) return;
  // A newer request replaces the running one. The function it repeats looks AddsCalling up again
  // by itself, so it holds no pointer across waits.
  if (m_Routine) StopCoroutine(m_Routine);
  m_Routine = StartCoroutine(calling->RunFunctionForDuration([] {
    if (AddsCalling* c = AddsCalling::Instance()) c->HideNativeBanner();
  }, 2, 0.25f));
}

// The id is captured by value, because the action outlives the item it was taken from.
std::function<void()> CrossPromoController::getBtnAction(const std::string& id) {
  return [id] { Application::OpenURL(Settings::GetString("ads.json", "StorePage", "") + id); };
}

void CrossPromoController::InhouseAnalytics() {
  // The prefix depends on the moment of the tap: a video that is paused or already over is
  // reported as "Image".
  AdsManager::Analytics(std::string(IsVideoPlaying() ? "Video " : "Image ") + InHouseName(inHouse) + " Inhouse Clicked");
}

std::shared_ptr<Sprite> CrossPromoController::GetAppIcon() {
  std::string error;
  auto texture = AssetDatabase::Load<Texture>("icon", &error);
  if (!texture) {
    Log::Error("Icon not found at path: ");
    return nullptr;
  }
  // The sprite covers the whole texture and has its pivot in the centre. Without the texture the
  // caller receives null.
  return std::make_shared<Sprite>(texture, Vector4{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
                                  Vector2{0.5f, 0.5f});
}


void CrossPromoController::Reflect(TypeBuilder<CrossPromoController>& t) {
  // The lists, the indexes and IsShowing are not reflected: they are rebuilt in each run.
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
      .Operation("ShowAd", &CrossPromoController::ShowAd)
      .Operation("HideInhouseAd", &CrossPromoController::HideInhouseAd);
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
