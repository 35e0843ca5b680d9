// The one way the ad layer reaches the in-house (cross-promotion) slots. The in-house ad manager
// registers itself behind it (AdSeams::SetInHouseAds); until one does, every request is recorded in
// the ad decision log and skipped, so the façade's fallback runs to its end either way.
#pragma once

#include "crosspromo/InHouse.h"

class InHouseAdsDoor {
 public:
  static void Show(InHouse slot);
  static void Hide(InHouse slot);
  static bool HasSlot(InHouse slot);
  // False when the slot is missing or not on screen.
  static bool IsShowing(InHouse slot);
  static void HideAllAndRemoveTiles();
};
