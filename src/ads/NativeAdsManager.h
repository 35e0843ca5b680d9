// Watches, for 5 s of real time after a native-ad screen closed, for a native or smart-banner
// in-house ad that shows up late, and hides it once.
#pragma once

#include "platform/core/Component.h"

class NativeAdsManager : public engine::Behaviour {
  ENGINE_TYPE(NativeAdsManager, engine::Behaviour)

 public:
  static NativeAdsManager* Instance();

  bool CheckBanner = false;
  bool CheckNative = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void Reset();

  static void Reflect(engine::TypeBuilder<NativeAdsManager>& t);

 private:
  engine::Routine ResetRoutine();
  engine::RoutineHandle reset_;
  static inline engine::Ref<NativeAdsManager> instance_;
};
