// DaySummary: the figures of the day.
#include "restaurant/DaySummary.h"

#include <cmath>
#include <cstdio>

#include "core/UIManager.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Time.h"
#include "restaurant/OrderSystem.h"

using namespace engine;

namespace {
// Gathers the day's customers, cash and elapsed seconds into one Figures value and turns it into
// text. ShowSummary formats it for the label and, on its first call, logs the text built by Line.
// Both go through Collect, which reads the live managers each time, so the figures are those of
// the moment of the call.
struct Figures {
  int served = 0, lost = 0, cash = 0, seconds = 0;
};

Figures Collect() {
  Figures f;
  // Starting from the present makes the time come out as 0 when there is no order system.
  double started = Time::Now();
  if (const OrderSystem* o = OrderSystem::instance()) {
    f.served = o->Served();
    f.lost = o->CurrentStike;
    started = o->DayStarted();
  }
  // Rounds to the nearest whole number, so 299.6 counts as 300, where a plain cast would give 299.
  if (const UIManager* ui = UIManager::Instance()) f.cash = static_cast<int>(std::lround(ui->CashGot));
  f.seconds = static_cast<int>(std::lround(Time::Now() - started));
  return f;
}
}  // namespace

std::string DaySummary::Line() const {
  const Figures f = Collect();
  return "day summary: served " + std::to_string(f.served) + ", lost " + std::to_string(f.lost) + ", cash " +
         std::to_string(f.cash) + ", time " + std::to_string(f.seconds) + " s";
}

void DaySummary::ShowSummary() {
  const Figures f = Collect();
  if (Text* t = SummaryText.Get()) {
    char clock[16];
    // 212 seconds give 212 / 60 = 3 and 212 % 60 = 32, shown as 3:32; the zero padding turns 65
    // seconds into 1:05.
    std::snprintf(clock, sizeof clock, "%d:%02d", f.seconds / 60, f.seconds % 60);
    t->SetText("Served <color=#2e9e5b>" + std::to_string(f.served) + "</color>    Lost <color=#c0392b>" +
               std::to_string(f.lost) + "</color>    Cash <color=#d68910>$" + std::to_string(f.cash) +
               "</color>    Time " + clock);
  }
  // The flag belongs to the instance, so a second DaySummary object logs a line of its own.
  if (!logged_) {
    logged_ = true;
    Log::Debug(Line());
  }
}

void DaySummary::Reflect(TypeBuilder<DaySummary>& t) {
  t.Field("SummaryText", &DaySummary::SummaryText).Operation("ShowSummary", &DaySummary::ShowSummary);
}

BC_REGISTER(DaySummary)
