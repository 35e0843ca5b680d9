// One customer's order: how many burgers, how long the customer still waits, and whether it was
// served. Records live in OrderSystem's queue; the cooking hub keeps a second handle to the one
// being cooked, so clearing that handle's fields clears the queued record too.
#pragma once

#include "platform/core/Reflection.h"

class OrderTaker {
  ENGINE_RECORD(OrderTaker)

 public:
  // Queue length when the record was appended.
  int IndexGotAssigned = 0;
  int OrderCount = 2;
  bool HasAchieveOrder = false;
  bool CustomerIsSatisfied = false;
  // Seconds of waiting left.
  float OrdermakeTime = 250;

  // Zero counts, no time left, both flags false.
  void Clear() {
    OrdermakeTime = 0;
    IndexGotAssigned = 0;
    OrderCount = 0;
    HasAchieveOrder = CustomerIsSatisfied = false;
  }

  static void Reflect(engine::TypeBuilder<OrderTaker>& t) {
    t.Field("IndexGotAssigned", &OrderTaker::IndexGotAssigned)
        .Field("OrderCount", &OrderTaker::OrderCount)
        .Field("HasAchieveOrder", &OrderTaker::HasAchieveOrder)
        .Field("CustomerIsSatisfied", &OrderTaker::CustomerIsSatisfied)
        .Field("OrdermakeTime", &OrderTaker::OrdermakeTime);
  }
};
