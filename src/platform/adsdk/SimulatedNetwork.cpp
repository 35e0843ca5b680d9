// SimulatedNetwork: settings, seeded outcomes and main-thread delivery.
#include "platform/adsdk/SimulatedNetwork.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/World.h"
#include "platform/files/Settings.h"

namespace engine::adsdk {
namespace {
// Holds both the per-network keys, such as "Max.FillRate", and the shared top-level "Seed".
constexpr const char* kFile = "adsdk.json";
}

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::Banner: return "Banner";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn when a new format is not handled.
  return "?";
}

std::string AdInfo::ToString() const {
  char revenueText[32];
  std::snprintf(revenueText, sizeof revenueText, "%.4f", revenue);
  return "[adUnit: " + adUnitIdentifier + ", format: " + adFormat + ", network: " + networkName +
         ", placement: " + placement + ", revenue: " + revenueText + ", latency: " + std::to_string(latencyMillis) + " ms]";
}

std::string ErrorInfo::ToString() const {
  return "[code: " + std::to_string(code) + ", message: " + message + ", latency: " + std::to_string(latencyMillis) + " ms]";
}

std::string ImpressionData::ToString() const { return "[network: " + adNetwork + ", adUnit: " + adUnit + "]"; }

std::string ImpressionData::allData() const {
  char revenueText[32];
  std::snprintf(revenueText, sizeof revenueText, "%.4f", revenue);
  return "{\"adNetwork\": \"" + adNetwork + "\", \"adUnit\": \"" + adUnit + "\", \"revenue\": " + revenueText + "}";
}

SimulatedNetwork::SimulatedNetwork(std::string name) : name_(std::move(name)) { Reset(); }

// Starts from the struct's defaults, so a key missing from the file gives the default and not the
// value of the last run. duplicateReward has no key here and goes back to false.
void SimulatedNetwork::Reset() {
  auto num = [&](const char* key, double fallback) {
    return engine::Settings::GetNumber(kFile, name_ + "." + key, fallback);
  };
  NetworkSettings s;
  s.fillRate = num("FillRate", s.fillRate);
  s.bannerFillRate = num("BannerFillRate", s.bannerFillRate);
  s.latencyMin = num("LatencyMin", s.latencyMin);
  // Keeps the range from turning negative: a minimum of 2 with a maximum of 1.2 gives 2 to 2, a
  // fixed latency.
  s.latencyMax = std::max(s.latencyMin, num("LatencyMax", s.latencyMax));
  s.showFailRate = num("ShowFailRate", s.showFailRate);
  s.initSeconds = num("InitSeconds", s.initSeconds);
  s.rewardedSeconds = num("RewardedSeconds", s.rewardedSeconds);
  s.rewardLabel = engine::Settings::GetString(kFile, name_ + ".RewardLabel", s.rewardLabel);
  s.rewardAmount = static_cast<int>(num("RewardAmount", s.rewardAmount));
  settings_ = s;
  // The name's hash is added so that two networks sharing one Seed draw different sequences.
  // Seeding here restarts the sequence on each Reset.
  Seed(static_cast<uint64_t>(engine::Settings::GetNumber(kFile, "Seed", 7)) * 1000003u + std::hash<std::string>{}(name_));
  scripted_.clear();
  scriptedShowFailures_ = 0;
  pending_.clear();
}

void SimulatedNetwork::Seed(uint64_t seed) { rng_.seed(seed); }

void SimulatedNetwork::ScriptLoad(AdFormat format, LoadOutcome outcome) { scripted_[format].push_back(outcome); }

void SimulatedNetwork::ScriptShowFailure() { ++scriptedShowFailures_; }

// A scripted outcome is returned without a draw, so it does not shift the random sequence. A
// random load takes two draws, fill then latency, even when it does not fill.
LoadOutcome SimulatedNetwork::NextLoad(AdFormat format) {
  auto& queue = scripted_[format];
  if (!queue.empty()) {
    LoadOutcome o = queue.front();
    queue.pop_front();
    return o;
  }
  std::uniform_real_distribution<double> unit(0, 1);
  LoadOutcome o;
  const double rate = format == AdFormat::Banner ? settings_.bannerFillRate : settings_.fillRate;
  o.fill = unit(rng_) < rate;
  // With the range 0.3 to 1.2, a draw of 0.5 gives 0.3 + 0.9 * 0.5 = 0.75 seconds.
  o.latency = settings_.latencyMin + (settings_.latencyMax - settings_.latencyMin) * unit(rng_);
  return o;
}

bool SimulatedNetwork::NextShowFails() {
  if (scriptedShowFailures_ > 0) {
    --scriptedShowFailures_;
    return true;
  }
  // Returns before drawing, so with a rate of 0 the shows leave the load sequence untouched.
  if (settings_.showFailRate <= 0) return false;
  std::uniform_real_distribution<double> unit(0, 1);
  return unit(rng_) < settings_.showFailRate;
}

// Without a world the clock stands at 0: an item posted with no delay still runs, a later one
// waits.
double SimulatedNetwork::Now() const {
  World* w = World::CurrentOrNull();
  return w ? w->GetTime().realtimeSinceStartup : 0;
}

void SimulatedNetwork::After(double seconds, std::function<void()> fn) {
  World* w = World::CurrentOrNull();
  const uint32_t serial = w ? w->Serial() : 0;
  if (serial != worldSerial_) {
    // A new world restarts its clock; what was pending belonged to the old one.
    pending_.clear();
    worldSerial_ = serial;
  }
  pending_.push_back({Now() + std::max(0.0, seconds), nextOrder_++, std::move(fn)});
}

void SimulatedNetwork::Tick() {
  World* w = World::CurrentOrNull();
  // Old due times mean nothing on the new world's clock, so they are dropped before any
  // comparison.
  if (w && w->Serial() != worldSerial_) {
    pending_.clear();
    worldSerial_ = w->Serial();
    return;
  }
  const double now = Now();
  // Due items run in the order they were posted; what they post runs on a later tick.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // The small tolerance keeps rounding in the sum from delaying an item by a frame.
    if (it->due <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Due time decides first and posting order only breaks ties: an item due at 0.9 runs before one
  // due at 1.2 that was posted earlier.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // The callbacks run from the local list, because one that calls After() or Reset() changes
  // pending_.
  for (auto& p : due) p.fn();
}

}  // namespace engine::adsdk
