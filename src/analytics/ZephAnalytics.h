// The analytics sender: filters event names to letters, digits and underscores and sends them;
// starts crash reporting and push messaging at start-up. AdsManager::Analytics reaches it.
#pragma once

#include <string>

#include "ads/AdSeams.h"
#include "platform/core/Component.h"

class ZephAnalytics : public engine::Behaviour, public IAnalyticsSender {
  ENGINE_TYPE(ZephAnalytics, engine::Behaviour)

 public:
  static ZephAnalytics* Instance();
  static constexpr const char* OS_Version = "12";

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  void InitCrashlytics();
  void LogScreen(const std::string& str) override;
  static std::string Filter(const std::string& str);
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const std::string& from);

  static void Reflect(engine::TypeBuilder<ZephAnalytics>& t);

 private:
  engine::Routine FirstRun();
  static inline engine::Ref<ZephAnalytics> _Instance;
};
