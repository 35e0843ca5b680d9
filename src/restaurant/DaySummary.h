// The day's figures on the outcome panels: customers served, customers lost, the cash earned and
// the time the day took, written to a label and to the log as one line
// ("day summary: served 3, lost 0, cash 300, time 212 s"). Each outcome panel carries one and calls
// ShowSummary when it opens. The day's time runs from the scene's start.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

class DaySummary : public engine::Behaviour {
  ENGINE_TYPE(DaySummary, engine::Behaviour)

 public:
  engine::Ref<engine::Text> SummaryText;

  // Writes the label and the log line; once per day, later calls only rewrite the label.
  void ShowSummary();
  // The figures as the log line has them.
  std::string Line() const;

  static void Reflect(engine::TypeBuilder<DaySummary>& t);

 private:
  bool logged_ = false;
};
