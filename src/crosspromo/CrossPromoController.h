// One in-house ad slot (one per format): downloads the descriptor of the publisher's other apps,
// one picture per app, drops the apps already installed and keeps the rest in `Apps` for display.
// Icon and LevelAd slots also cache the descriptor text so a later run can start from it.
// Pictures written in this run are deleted when the game quits.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "crosspromo/InHouse.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneEvent.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class VideoPlayer;
}  // namespace engine

class CrossPromoController : public engine::Behaviour {
  ENGINE_TYPE(CrossPromoController, engine::Behaviour)

 public:
  struct AppItem {
    std::string AppTitle;
    // The picture's address (the video's, in the video list).
    std::string IconUrl;
    // The app's package identifier.
    std::string Id;
  };
  struct CrossPromoDescriptor {
    int AppsCount = 0;
    int Version = 0;
    std::vector<AppItem> Items;
  };

  static constexpr const char* KEY_VERSION = "Version";
  static constexpr const char* KEY_APPLIST = "AppsList";
  static constexpr const char* KEY_IOS = "-iOS";
  static constexpr const char* KEY_ANDROID = "-Android";
  // Limits on what a descriptor may bring in.
  static constexpr size_t kMaxDescriptorBytes = 1u << 20;
  static constexpr size_t kMaxPictureBytes = 8u << 20;
  static constexpr int kMaxApps = 64;

  bool ShowAdOnStart = false;
  float RefreshTime = 5;
  // The descriptor's address; "{services}" stands for the services base (config/services.json).
  std::string DescriptorUrl;
  bool LogOn = false;
  engine::Ref<engine::GameObject> PromoWindow;
  engine::Ref<engine::Button> PlayBtn;
  engine::Ref<engine::Button> OkBtn;
  engine::Ref<engine::Image> PromoImage;
  std::vector<AppItem> Apps;
  InHouse inHouse = InHouse::TopBanner;
  bool UseOldFile = false;
  std::string GAString;
  engine::Ref<engine::Text> AppName;
  engine::Ref<engine::Image> AppIcon;
  engine::Ref<engine::Text> AppOpenAppName;
  engine::Ref<engine::Image> AppOpenAppIcon;
  bool IsShowing = false;
  std::function<void()> btnACtion;
  int LastIndex = -1;
  int SelectedIndex = 0;
  // The video surface: the player on PromoImage's first child, and (LevelAd) the texture it fills.
  engine::Ref<engine::VideoPlayer> m_VideoPlayer;
  std::shared_ptr<engine::RenderTexture> renderTexture;
  std::vector<std::string> downloadedFiles;
  std::string parsedjson;
  CrossPromoDescriptor descriptor;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  bool Inhouse_Diabled();
  void FetchInhouseData();
  engine::Routine DownloadJsonDescriptor();
  engine::Routine HandleResponse(std::string responseJson);
  engine::Routine HandleResponseFromOldFile();
  static CrossPromoDescriptor ParseResponse(const std::string& json);
  // Reads one app record; a missing or non-text member reads as empty.
  static AppItem parseItem(const nlohmann::json& node);
  engine::BasicRoutine<bool> downloadImage(int index);
  bool isAppInstalled(const std::string& bundleID);
  static bool IsFileReadable(const std::string& filePath);

  // --- display ------------------------------------------------------------------------------------
  // Shows the next app in the window (a new show replaces a running one).
  void ShowAd();
  // The developer's ads panel: a show with the app's picture even when a video is ready.
  void ShowPictureAd();
  // `pictureOnly`: the video of this show could not be played, so show the picture instead.
  engine::Routine ShowingInhouseAd(bool pictureOnly = false);
  // True when in-house ads are on, the format is Icon or later, the video list has an app and a
  // downloaded video, and (a LevelAd tile) the tile may use video.
  bool CanShowVideoAd();
  // Restarts the refresh timer (every format but InhouseAd and LevelAd).
  void ResetAd(float RefreshTime);
  engine::Routine RefreshAd(float RefreshTime);
  // The interstitial's close countdown: 5 s before the close button works, then the store page.
  engine::Routine CloseCounter();
  void HideInhouseAd();
  void HideNativeBanner();
  // Opens the app's store page.
  static std::function<void()> getBtnAction(const std::string& id);
  void InhouseAnalytics();
  // The game's own icon (the texture "icon"), or null (logged).
  static std::shared_ptr<engine::Sprite> GetAppIcon();
  void ShowBanner() {}
  bool IsVideoPlaying() const;
  // What AppOpen shows as the game's name: 17 characters or more become 16 and "...".
  static std::string ShortProductName(const std::string& name);

  static void Reflect(engine::TypeBuilder<CrossPromoController>& t);

 private:
  void DebugLog(const std::string& text) const;
  std::string ResolvedDescriptorUrl() const;
  bool ShowPicture(const std::string& path, engine::Image* target) const;
  void StopVideo();
  // The video could not be played: this show becomes a picture.
  void OnVideoFailed();
  engine::RoutineHandle ShowingAdRoutine;
  engine::RoutineHandle RefreshRoutine;
  engine::RoutineHandle m_Routine;
  engine::RoutineHandle closeRoutine_;
  engine::ListenerConnection preparedListener_;
  engine::ListenerConnection failedListener_;
};
