// HideBanner: banner-free screens. Failures of the ad layer are not this screen's business.
#include "ads/HideBanner.h"

#include <exception>

#include "ads/AddsCalling.h"
#include "platform/core/Registrar.h"

// Keeps the banner hidden while this component is enabled, through a routine obtained from
// AddsCalling whose handle is kept in repeat_. OnDisable asks for the banner again and cancels
// that routine.
void HideBanner::OnEnable() {
  try {
    AddsCalling* calling = AddsCalling::Instance();
    if (!calling) return;
    calling->HideBanner();
    // Ends an earlier repeat before its handle is overwritten and can no longer be stopped.
    StopHiding();
    repeat_ = StartCoroutine(calling->RunFunctionForDuration([] {
      if (AddsCalling* c = AddsCalling::Instance()) c->HideBanner();
    }, 5, 0.5f));
  } catch (const std::exception&) {
  }
}

void HideBanner::OnDisable() {
  try {
    if (AddsCalling* calling = AddsCalling::Instance()) calling->ShowBanner();
    StopHiding();
  } catch (const std::exception&) {
  }
}

void HideBanner::StopHiding() {
  if (repeat_) StopCoroutine(repeat_);
  // Emptied so that a second call stops nothing.
  repeat_ = {};
}

void HideBanner::Reflect(engine::TypeBuilder<HideBanner>& t) { t.Operation("StopHiding", &HideBanner::StopHiding); }

BC_REGISTER(HideBanner)
