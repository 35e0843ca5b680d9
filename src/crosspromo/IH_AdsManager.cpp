// IH_AdsManager: slots by format, shown and hidden for the ad façade.
#include "crosspromo/IH_AdsManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"

using namespace engine;

// Maps in-house ad formats to their slots and shows, hides or destroys those slots on request.
// Awake registers the object with AdSeams, and calls by format go through Slot() to a controller,
// which does the actual showing and hiding. Big, Native, TopBanner, SmartBanner, InHouseAd and
// Icon come from the fields, while the remaining formats are searched for in the world. A format
// without a slot makes show and hide do nothing. Instance() looks the object up when the shared
// reference is empty, so it can return null.
IH_AdsManager* IH_AdsManager::Instance() {
  if (!instance_) {
    if (World* world = World::CurrentOrNull()) instance_ = Ref<IH_AdsManager>(world->FindObjectOfType<IH_AdsManager>());
  }
  return instance_.Get();
}

void IH_AdsManager::Awake() {
  if (!instance_) {
    instance_ = Ref<IH_AdsManager>(this);
    AdSeams::SetInHouseAds(this);
  }
  GetAllCrossPromoInToList();
}

void IH_AdsManager::OnDestroy() {
  if (instance_.Get() == this) {
    instance_ = {};
    // The seam is cleared only while it still points here, so another provider registered since
    // then stays in place.
    if (AdSeams::InHouseAds() == this) AdSeams::SetInHouseAds(nullptr);
  }
}

void IH_AdsManager::GetAllCrossPromoInToList() {
  // Clearing first lets a repeated call rebuild the list without duplicates. Unset fields are
  // skipped: with only Big and Icon set, the list holds two entries.
  promoControllers.clear();
  for (const auto* field : {&Big, &Native, &TopBanner, &SmartBanner, &InHouseAd, &Icon}) {
    if (*field) promoControllers.push_back(*field);
  }
}

void IH_AdsManager::ShowInHouseAd(CrossPromoController* slot) {
  if (slot) slot->ShowAd();
}

void IH_AdsManager::HideInHouseAd(CrossPromoController* slot) {
  if (slot) slot->HideInhouseAd();
}

void IH_AdsManager::DestroyCrossPromo() {
  World& world = World::Current();
  for (auto& slot : promoControllers) {
    if (slot) world.DestroyImmediate(&slot->GetGameObject());
  }
  promoControllers.clear();
}

CrossPromoController* IH_AdsManager::Slot(InHouse format) const {
  // A format with its own field returns here even if that field is empty; only the others reach
  // the search below.
  switch (format) {
    case InHouse::Big: return Big.Get();
    case InHouse::Native: return Native.Get();
    case InHouse::TopBanner: return TopBanner.Get();
    case InHouse::SmartBanner: return SmartBanner.Get();
    case InHouse::InhouseAd: return InHouseAd.Get();
    case InHouse::Icon: return Icon.Get();
    default: break;
  }
  World* world = World::CurrentOrNull();
  if (!world) return nullptr;
  for (CrossPromoController* slot : world->FindObjectsOfType<CrossPromoController>(true)) {
    if (slot->inHouse == format) return slot;
  }
  return nullptr;
}

void IH_AdsManager::ShowInHouseAd(InHouse slot) { ShowInHouseAd(Slot(slot)); }
void IH_AdsManager::HideInHouseAd(InHouse slot) { HideInHouseAd(Slot(slot)); }
bool IH_AdsManager::HasSlot(InHouse slot) const { return Slot(slot) != nullptr; }
bool IH_AdsManager::IsShowing(InHouse slot) const {
  CrossPromoController* s = Slot(slot);
  return s && s->IsShowing;
}

void IH_AdsManager::HideAllAndRemoveTiles() {
  World* world = World::CurrentOrNull();
  if (!world) return;
  for (CrossPromoController* slot : world->FindObjectsOfType<CrossPromoController>(true)) {
    slot->HideInhouseAd();
    // LevelAd tiles are hidden and then destroyed; slots of other formats are only hidden and can
    // be shown again.
    if (slot->inHouse == InHouse::LevelAd) world->Destroy(&slot->GetGameObject());
  }
}

void IH_AdsManager::Reflect(TypeBuilder<IH_AdsManager>& t) {
  t.Field("Big", &IH_AdsManager::Big)
      .Field("Native", &IH_AdsManager::Native)
      .Field("TopBanner", &IH_AdsManager::TopBanner)
      .Field("SmartBanner", &IH_AdsManager::SmartBanner)
      .Field("InHouseAd", &IH_AdsManager::InHouseAd)
      .Field("Icon", &IH_AdsManager::Icon)
      .Operation("GetAllCrossPromoInToList", &IH_AdsManager::GetAllCrossPromoInToList)
      .Operation("DestroyCrossPromo", &IH_AdsManager::DestroyCrossPromo);
}

BC_REGISTER(IH_AdsManager)
