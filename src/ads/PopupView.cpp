// PopupView: when the rate dialog and the no-internet box open, and what their buttons log.
#include "ads/PopupView.h"

#include "ads/AdDecisionLog.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/device/Application.h"
#include "platform/device/Device.h"
#include "platform/files/Settings.h"
#include "shell/PrefKeys.h"

using namespace engine;

// Opens the native rate dialog and the no-internet box, and logs which button was pressed. Start
// schedules ShowRNow, which goes through OnRatePopUp like a direct request, while Update watches
// the connection. Results come back through NativeDialog listeners that are connected only while
// the component is enabled. The latest instance to wake becomes the shared one.
PopupView* PopupView::Instance() { return instance_.Get(); }

void PopupView::Awake() { instance_ = Ref<PopupView>(this); }

void PopupView::OnDestroy() {
  // An older instance destroyed after a newer one woke must not clear the newer one's reference.
  if (instance_.Get() == this) instance_ = {};
}

void PopupView::OnEnable() {
  rate_ = NativeDialog::onRateComplete().Add(this, [this](RateDialogResult r) { OnRateUSPopupComplete(r); });
  dialog_ = NativeDialog::onDialogComplete().Add(this, [this](DialogResult r) { OnDialogPopupComplete(r); });
  message_ = NativeDialog::onMessageComplete().Add(this, [this](MessageResult r) { OnMessagePopupComplete(r); });
}

// The listeners capture this, so they are disconnected before the component can go away.
void PopupView::OnDisable() {
  rate_.Disconnect();
  dialog_.Disconnect();
  message_.Disconnect();
}

// The text has to match the operation name registered in Reflect.
void PopupView::Start() { Invoke("ShowRNow", 3); }

// A stored 0 skips the dialog but is then set to 1, so the next call shows it.
void PopupView::ShowRNow() {
  if (PrefKeys::Read(PrefKeys::CanShowRate) != 0) OnRatePopUp();
  PrefKeys::Write(PrefKeys::CanShowRate, 1);
}

void PopupView::ShowNativeRating() { OnRatePopUp(); }

void PopupView::OnRatePopUp() {
  // A stored 1 selects the alternative store page; any other value selects the normal one. The
  // application identifier is appended to either.
  const bool alternative = PrefKeys::Read(PrefKeys::AmazonAds) == 1;
  const std::string page = alternative ? Settings::GetString("ads.json", "AltStorePage", "")
                                       : Settings::GetString("ads.json", "StorePage", "");
  NativeDialog::ShowRateDialog("Like this game?", "Please take a moment to rate it. Thanks for your support!",
                               page + Application::Identifier());
  AdDecisionLog::Record("rate prompt", "rate dialog shown");
}

void PopupView::Update() {
  // The flag is tested first, so once the message has been shown neither the preference nor the
  // connection is queried again. It is static, so a new instance does not repeat the message.
  if (internet && PrefKeys::Read(PrefKeys::SubscriptionOffer) == 0 && !Device::InternetReachable()) {
    OnMessagePopUp();
    internet = false;
  }
}

void PopupView::OnMessagePopUp() {
  NativeDialog::ShowMessageBox("No Internet!", "Please connect to internet and try again.", "Retry");
}

void PopupView::OnRateUSPopupComplete(RateDialogResult state) {
  switch (state) {
    case RateDialogResult::Rate: Log::Debug("Rate Button pressed"); break;
    case RateDialogResult::Remind: Log::Debug("Remind Button pressed"); break;
    case RateDialogResult::Declined: Log::Debug("Declined Button pressed"); break;
  }
}

void PopupView::OnDialogPopupComplete(DialogResult state) {
  Log::Debug(state == DialogResult::Yes ? "Yes button pressed" : "No button pressed");
}

void PopupView::OnMessagePopupComplete(MessageResult) { Log::Debug("Ok button Clicked"); }

void PopupView::Reflect(TypeBuilder<PopupView>& t) {
  t.Operation("ShowRNow", &PopupView::ShowRNow)
      .Operation("ShowNativeRating", &PopupView::ShowNativeRating)
      .Operation("OnRatePopUp", &PopupView::OnRatePopUp)
      .Operation("OnMessagePopUp", &PopupView::OnMessagePopUp);
}

BC_REGISTER(PopupView)
