// ScreenOrientation_Handler: the two layouts of the in-house native and app-open panels.
#include "ads/ScreenOrientation_Handler.h"

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

void ScreenOrientation_Handler::OnEnable() {
  AddsCalling* calling = AddsCalling::Instance();
  if (!calling) {
    SetOrientation();
    return;
  }
  // The façade's repeating call, run on this panel so it ends with it.
  repeat_ = StartCoroutine(calling->RunFunctionForDuration([this] { SetOrientation(); }, 2, 0.1f));
}

void ScreenOrientation_Handler::OnDisable() {
  if (repeat_) StopCoroutine(repeat_);
  repeat_ = {};
}

void ScreenOrientation_Handler::SetImageTransform(RectTransform* element, Vector2 pos, Vector2 size) {
  if (!element) return;
  element->SetAnchoredPosition(pos);
  element->sizeDelta = size;
}

void ScreenOrientation_Handler::SetOrientation() {
  if (m_Inhouse == InHouseType::Native) {
    // The containers are switched on first: moving the panel into a switched-off one would switch the
    // panel off too, and with it the very repeating call that is running this.
    for (Transform* c : {Landscape_Container.Get(), Potrait_Container.Get()}) {
      if (!c) continue;
      if (auto* image = c->GetGameObject().GetComponent<Image>()) image->SetEnabled(false);
      c->GetGameObject().SetActive(true);
    }
    Transform* container = Adds::IsPortrait() ? Potrait_Container.Get() : Landscape_Container.Get();
    if (container && &GetTransform() != container) {
      GetTransform().SetParent(container, false);
      if (auto* rect = GetComponent<RectTransform>()) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->SetAnchoredPosition({0, 0});
        rect->sizeDelta = {0, 0};
      }
    }
    return;
  }
  RectTransform* element = uiElement ? uiElement.Get() : GetComponent<RectTransform>();
  if (!Adds::IsPortrait()) {
    SetImageTransform(element, {0, 0}, {0, 850});
  } else if (Adds::isIpad()) {
    SetImageTransform(element, {0, 250}, {0, 600});
  } else {
    SetImageTransform(element, {0, 350}, {0, 480});
  }
}

void ScreenOrientation_Handler::Reflect(TypeBuilder<ScreenOrientation_Handler>& t) {
  t.Field("m_Inhouse", &ScreenOrientation_Handler::m_Inhouse)
      .Field("Landscape_Container", &ScreenOrientation_Handler::Landscape_Container)
      .Field("Potrait_Container", &ScreenOrientation_Handler::Potrait_Container)
      .Field("uiElement", &ScreenOrientation_Handler::uiElement)
      .Operation("SetOrientation", &ScreenOrientation_Handler::SetOrientation);
}

BC_REGISTER(ScreenOrientation_Handler)
BC_REGISTER_ENUM(ScreenOrientation_Handler::InHouseType, {{"AppOpen", ScreenOrientation_Handler::InHouseType::AppOpen},
                                                          {"Native", ScreenOrientation_Handler::InHouseType::Native}})
