// The shared list of promoted apps whose media are short videos, downloaded into the data folder
// as "tempVideo<position>.mp4" and deleted at quit. Also takes the start-up decision for the whole
// in-house layer: once the remote ad configuration is known, every slot fetches its descriptor, or
// (in-house ads switched off) every slot is destroyed.
#pragma once

#include <string>
#include <vector>

#include "crosspromo/CrossPromoController.h"
#include "platform/core/Component.h"

class IH_VideoAdsManager : public engine::Behaviour {
  ENGINE_TYPE(IH_VideoAdsManager, engine::Behaviour)

 public:
  static IH_VideoAdsManager* Instance();

  static constexpr const char* KEY_APPLIST = "AppsList";
  static constexpr const char* KEY_IOS = "-iOS";
  static constexpr const char* KEY_ANDROID = "-Android";
  // A cap of our own, so a bad descriptor cannot fill the disk.
  static constexpr size_t kMaxVideoBytes = 64u << 20;

  // "{services}" stands for the services base, as for the slots.
  std::string DescriptorUrl;
  std::vector<CrossPromoController::AppItem> Apps;
  std::vector<std::string> downloadedFiles;
  std::string parsedjson;
  CrossPromoController::CrossPromoDescriptor descriptor;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  engine::Routine StartupDecision();
  void FetchVideos();
  engine::Routine DownloadJsonDescriptor();
  engine::Routine HandleResponse(std::string responseJson);
  engine::BasicRoutine<bool> DownloadVideo(int index);
  static std::string VideoPath(int index);

  static void Reflect(engine::TypeBuilder<IH_VideoAdsManager>& t);

 private:
  static inline engine::Ref<IH_VideoAdsManager> instance_;
};
