// Device facts: memory, and reachability judged from the interfaces of a private network namespace.
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <linux/if_tun.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace engine;

namespace {

// Runs `body` on a thread of its own network namespace, which starts with a lone loopback that is
// down. False when this machine does not allow that (not root, no namespaces).
bool InOwnNetwork(const std::function<void()>& body) {
  bool ok = false;
  std::thread t([&] {
    if (unshare(CLONE_NEWNET) != 0) return;
    ok = true;
    body();
  });
  t.join();
  return ok;
}

bool BringUp(int sock, const char* name, bool withAddress) {
  ifreq req{};
  std::strncpy(req.ifr_name, name, IFNAMSIZ - 1);
  if (withAddress) {
    auto* addr = reinterpret_cast<sockaddr_in*>(&req.ifr_addr);
    addr->sin_family = AF_INET;
    inet_pton(AF_INET, "10.200.0.1", &addr->sin_addr);
    if (ioctl(sock, SIOCSIFADDR, &req) != 0) return false;
  }
  if (ioctl(sock, SIOCGIFFLAGS, &req) != 0) return false;
  req.ifr_flags |= IFF_UP;
  return ioctl(sock, SIOCSIFFLAGS, &req) == 0;
}

TEST(Device, SystemMemoryIsTheMachinesTotalInMegabytes) {
  std::ifstream in("/proc/meminfo");
  std::string key;
  long long kb = 0;
  in >> key >> kb;
  ASSERT_EQ(key, "MemTotal:");
  EXPECT_NEAR(Device::SystemMemoryMB(), kb / 1024.0, kb / 1024.0 * 0.01 + 1);

  Device::SetSystemMemoryOverride(1024);
  EXPECT_EQ(Device::SystemMemoryMB(), 1024);
  Device::SetSystemMemoryOverride(std::nullopt);
  EXPECT_GT(Device::SystemMemoryMB(), 1024);
}

TEST(Device, OnlyAnInterfaceBesidesLoopbackThatIsUpWithAnAddressMakesTheInternetReachable) {
  NetworkReachability loopbackOnly{}, tapWithoutAddress{}, tapWithAddress{};
  bool tapMade = false;
  const bool isolated = InOwnNetwork([&] {
    const int sock = socket(AF_INET, SOCK_DGRAM, 0);
    BringUp(sock, "lo", false);
    loopbackOnly = Device::InternetReachability();
    // A tap stays "running" while its file is open, like a cable plugged in.
    const int tap = open("/dev/net/tun", O_RDWR);
    ifreq req{};
    req.ifr_flags = IFF_TAP | IFF_NO_PI;
    std::strncpy(req.ifr_name, "bctest0", IFNAMSIZ - 1);
    if (tap >= 0 && ioctl(tap, TUNSETIFF, &req) == 0 && BringUp(sock, "bctest0", false)) {
      tapWithoutAddress = Device::InternetReachability();
      tapMade = BringUp(sock, "bctest0", true);
      tapWithAddress = Device::InternetReachability();
    }
    if (tap >= 0) close(tap);
    close(sock);
  });
  if (!isolated) GTEST_SKIP() << "no network namespace for this user";
  EXPECT_EQ(loopbackOnly, NetworkReachability::NotReachable);
  if (!tapMade) GTEST_SKIP() << "no tap device to stand for a network";
  EXPECT_EQ(tapWithoutAddress, NetworkReachability::NotReachable) << "up, with no address beyond link-local";
  EXPECT_EQ(tapWithAddress, NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
