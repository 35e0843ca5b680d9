// The rate prompt: the platform's rate dialog a while after its screen starts (not on the very
// first start of a new install), on request from the façade, and a "No Internet!" message box at
// most once per run when the device is offline.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneEvent.h"
#include "platform/device/NativeDialog.h"

class PopupView : public engine::Behaviour {
  ENGINE_TYPE(PopupView, engine::Behaviour)

 public:
  static PopupView* Instance();
  // One no-internet message per run.
  static inline bool internet = true;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  void ShowRNow();
  void ShowNativeRating();
  void OnRatePopUp();
  void OnMessagePopUp();
  void OnRateUSPopupComplete(engine::RateDialogResult state);
  void OnDialogPopupComplete(engine::DialogResult state);
  void OnMessagePopupComplete(engine::MessageResult state);

  static void Reflect(engine::TypeBuilder<PopupView>& t);

 private:
  engine::ListenerConnection rate_, dialog_, message_;
  static inline engine::Ref<PopupView> instance_;
};
