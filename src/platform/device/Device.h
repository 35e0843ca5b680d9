// Facts about the machine the game runs on: system memory and whether the internet can be reached.
// Tests pin either fact to play out low-memory or offline starts.
#pragma once

#include <optional>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Device {
 public:
  // Physical memory in megabytes (0 when it cannot be read).
  static int SystemMemoryMB();
  // Reachable through a local network when an interface other than loopback is up and has an
  // address beyond link-local. This says a route may exist, not that a server answers.
  static NetworkReachability InternetReachability();
  static bool InternetReachable() { return InternetReachability() != NetworkReachability::NotReachable; }

  // Pins a fact for tests and the automated player; nullopt reads the machine again.
  static void SetSystemMemoryOverride(std::optional<int> megabytes);
  static void SetReachabilityOverride(std::optional<NetworkReachability> reachability);
};

}  // namespace engine
