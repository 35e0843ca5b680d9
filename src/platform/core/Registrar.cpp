// The queue behind BC_REGISTER: filled during static initialisation, run once at start.
#include "platform/core/Registrar.h"

#include <cstddef>
#include <vector>

namespace engine {
namespace {

// Function-local so it exists before the first registrar of any translation unit runs.
std::vector<void (*)()>& Queue() {
  static std::vector<void (*)()> queue;
  return queue;
}

std::size_t& RunCount() {
  static std::size_t done = 0;
  return done;
}

}  // namespace

Registrar::Registrar(void (*step)()) { Queue().push_back(step); }

void RunRegistrars() {
  auto& queue = Queue();
  for (std::size_t& i = RunCount(); i < queue.size(); ++i) queue[i]();
}

int RegistrarCount() { return static_cast<int>(Queue().size()); }

}  // namespace engine
