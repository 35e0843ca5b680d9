// AdDecisionLog: one line per ad request.
#include "ads/AdDecisionLog.h"

#include <cstdio>

#include "platform/core/Log.h"

namespace {
constexpr size_t kKept = 200;
bool gEcho = false;
// Created on first call, so recording works even from another file's static initialiser.
std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}
}  // namespace

void AdDecisionLog::Record(std::string_view request, std::string_view verdict) {
  std::string line = "ads: ";
  line += request;
  line += ' ';
  line += verdict;
  auto& lines = Lines();
  // Dropping the oldest line before adding keeps the list at 200 or fewer and in order.
  if (lines.size() >= kKept) lines.erase(lines.begin());
  lines.push_back(line);
  engine::Log::Debug(line);
  if (gEcho) {
    // Views need not end in a null character, hence the explicit lengths.
    std::fprintf(stdout, "[ads] %.*s %.*s\n", static_cast<int>(request.size()), request.data(),
                 static_cast<int>(verdict.size()), verdict.data());
    std::fflush(stdout);
  }
}

void AdDecisionLog::SetEcho(bool echo) { gEcho = echo; }
// Refers to the live list, so later records change what the caller sees.
const std::vector<std::string>& AdDecisionLog::Recent() { return Lines(); }
void AdDecisionLog::Clear() { Lines().clear(); }
