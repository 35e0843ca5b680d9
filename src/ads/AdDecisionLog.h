// Why an ad did or did not show: every ad request leaves one line here naming the gate or source
// that decided ("interstitial held: first-run miss count 1 of 2"). Lines go to the debug log (silent
// in normal runs) and, with `--ads-log`, straight to standard output whatever the log switch says.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class AdDecisionLog {
 public:
  // `request` names the ad kind ("interstitial", "rewarded", "app-open", "banner"); `verdict` says
  // what happened and why.
  static void Record(std::string_view request, std::string_view verdict);
  // `--ads-log`: echo each line to standard output as it is recorded.
  static void SetEcho(bool echo);
  // The last lines recorded (at most 200), oldest first; tests read them.
  static const std::vector<std::string>& Recent();
  static void Clear();
};
