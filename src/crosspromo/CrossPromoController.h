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

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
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
  std::vector<std::string> downloadedFiles;
  std::string parsedjson;
  CrossPromoDescriptor descriptor;

  void Start() override;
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

  // Shows the next app's picture in the window (a new show replaces a running one).
  void ShowAd();
  engine::Routine ShowingInhouseAd();

  static void Reflect(engine::TypeBuilder<CrossPromoController>& t);

 private:
  void DebugLog(const std::string& text) const;
  std::string ResolvedDescriptorUrl() const;
  engine::RoutineHandle ShowingAdRoutine;
};
