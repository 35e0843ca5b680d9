// The simulated ad network behind each SDK stand-in: whether a load fills, how long it takes,
// whether a show fails, and the reward, all from settings (config/adsdk.json) and a seeded random
// source, so a run is repeatable. Tests script the next outcomes instead. Results are delivered
// later on the main thread through After(), ticked once per frame in real (unscaled) time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/adsdk/AdTypes.h"

namespace engine::adsdk {

struct NetworkSettings {
  double fillRate = 0.9;        // full-screen loads that fill
  double bannerFillRate = 0.9;  // banner loads that fill
  double latencyMin = 0.3;      // seconds of real time for a load
  double latencyMax = 1.2;
  double showFailRate = 0;      // shows that fail to display
  double initSeconds = 0.5;     // from initialise to the initialised callback
  double rewardedSeconds = 5;   // countdown of a rewarded ad before it pays
  std::string rewardLabel = "coins";
  int rewardAmount = 1;
  bool duplicateReward = false;  // a faulty network that sends its reward callback twice
};

struct LoadOutcome {
  bool fill = true;
  double latency = 0.5;
};

class SimulatedNetwork {
 public:
  // `name` is the network's name and the prefix of its settings ("Max.FillRate").
  explicit SimulatedNetwork(std::string name);

  const std::string& Name() const { return name_; }
  NetworkSettings& Settings() { return settings_; }

  // Settings and seed read again, scripts and pending deliveries dropped.
  void Reset();
  void Seed(uint64_t seed);

  // The next loads of a format take these outcomes, in order, before the random ones.
  void ScriptLoad(AdFormat format, LoadOutcome outcome);
  void ScriptShowFailure();
  LoadOutcome NextLoad(AdFormat format);
  bool NextShowFails();

  // Runs `fn` on the main thread once `seconds` of real time have passed (0: on the next tick).
  void After(double seconds, std::function<void()> fn);
  // Runs what is due; called once per frame.
  void Tick();
  size_t PendingCount() const { return pending_.size(); }

 private:
  struct Pending {
    double due;
    uint64_t order;
    std::function<void()> fn;
  };
  double Now() const;

  std::string name_;
  NetworkSettings settings_;
  std::mt19937_64 rng_;
  std::map<AdFormat, std::deque<LoadOutcome>> scripted_;
  int scriptedShowFailures_ = 0;
  std::vector<Pending> pending_;
  uint64_t nextOrder_ = 0;
  uint32_t worldSerial_ = 0;
};

}  // namespace engine::adsdk
