// InHouseAdsDoor: forwards to the registered in-house slots, or logs and skips.
#include "ads/InHouseAdsDoor.h"

#include <string>

#include "ads/AdDecisionLog.h"
#include "ads/AdSeams.h"

// Passes each request to the slots that AdSeams returns at that moment; nothing is cached, so a
// later registration counts from the next call. With none registered, Show records the skip, the
// hiding calls do nothing and the queries answer false.
void InHouseAdsDoor::Show(InHouse slot) {
  if (IInHouseAds* slots = AdSeams::InHouseAds()) {
    slots->ShowInHouseAd(slot);
  } else {
    AdDecisionLog::Record("in-house", std::string("slot ") + InHouseName(slot) + " skipped: no in-house ads in this build yet");
  }
}

void InHouseAdsDoor::Hide(InHouse slot) {
  if (IInHouseAds* slots = AdSeams::InHouseAds()) slots->HideInHouseAd(slot);
}

bool InHouseAdsDoor::HasSlot(InHouse slot) {
  IInHouseAds* slots = AdSeams::InHouseAds();
  return slots && slots->HasSlot(slot);
}

bool InHouseAdsDoor::IsShowing(InHouse slot) {
  IInHouseAds* slots = AdSeams::InHouseAds();
  // HasSlot comes first, so a missing slot is never asked whether it is showing.
  return slots && slots->HasSlot(slot) && slots->IsShowing(slot);
}

void InHouseAdsDoor::HideAllAndRemoveTiles() {
  if (IInHouseAds* slots = AdSeams::InHouseAds()) slots->HideAllAndRemoveTiles();
}
