// System memory from sysconf (or /proc/meminfo), reachability from the interface list.
#include "platform/device/Device.h"

#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace engine {
namespace {

// Answers how much memory the machine has and whether a network route may exist. Each query looks
// first at its pinned value here and otherwise asks the system anew, with no caching. Memory falls
// back from sysconf to /proc/meminfo, while reachability scans the interfaces for one that could
// lead outside.
struct DeviceOverrides {
  std::optional<int> memoryMB;
  std::optional<NetworkReachability> reachability;
};
DeviceOverrides& Overrides() {
  static DeviceOverrides o;
  return o;
}

// The file gives kilobytes, so 16384000 becomes 16000. A missing line or an unreadable number
// gives 0.
int MemInfoMB() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("MemTotal:", 0) != 0) continue;
    // "MemTotal:" is 9 characters long; the stream skips the padding after it.
    std::istringstream fields(line.substr(9));
    long long kb = 0;
    fields >> kb;
    return kb > 0 ? static_cast<int>(kb / 1024) : 0;
  }
  return 0;
}

// Link-local addresses (169.254/16, fe80::/10) come by themselves and lead nowhere beyond the wire.
bool IsLinkLocal(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    // The address is in network byte order and is converted before the top 16 bits are compared:
    // 0xa9 is 169 and 0xfe is 254.
    return (ntohl(in->sin_addr.s_addr) & 0xffff0000u) == 0xa9fe0000u;
  }
  const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
  // The prefix is 10 bits long, so only the top two bits of the second byte count: fe80 to febf
  // match. The caller passes only IPv4 or IPv6 addresses.
  return in6->sin6_addr.s6_addr[0] == 0xfe && (in6->sin6_addr.s6_addr[1] & 0xc0) == 0x80;
}

bool AnyOuterInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    // getifaddrs may list an interface without an address, which must be skipped before its family
    // is read.
    if (!i->ifa_addr) continue;
    const int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = i->ifa_flags;
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && !IsLinkLocal(i->ifa_addr);
  }
  // The loop ends early through its condition rather than a return, so the list is freed on every
  // path.
  freeifaddrs(list);
  return up;
}

}  // namespace

int Device::SystemMemoryMB() {
  if (Overrides().memoryMB) return *Overrides().memoryMB;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  // sysconf gives -1 on failure. The product is formed in long long: 4194304 pages of 4096 bytes
  // make 16384 MB, too many bytes for 32 bits.
  if (pages > 0 && pageSize > 0)
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
  return MemInfoMB();
}

NetworkReachability Device::InternetReachability() {
  if (Overrides().reachability) return *Overrides().reachability;
  return AnyOuterInterfaceUp() ? NetworkReachability::ReachableViaLocalAreaNetwork
                               : NetworkReachability::NotReachable;
}

void Device::SetSystemMemoryOverride(std::optional<int> megabytes) { Overrides().memoryMB = megabytes; }
void Device::SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
  Overrides().reachability = reachability;
}

}  // namespace engine
