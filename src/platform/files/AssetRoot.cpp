// The assets folder and its override.
#include "platform/files/AssetRoot.h"

#include <cstdlib>

namespace engine {
namespace {

// Works out the assets folder afresh on every Get, starting from one process-wide override, and
// counts each Set so that a cache can compare versions to see that it is stale.
struct RootState {
  std::filesystem::path override;
  uint64_t version = 0;
};

RootState& State() {
  static RootState state;
  return state;
}

}  // namespace

std::filesystem::path AssetRoot::Get() {
  const RootState& s = State();
  if (!s.override.empty()) return s.override;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("BC_ASSETS_DIR"); env && *env) return std::filesystem::path(env);
  return std::filesystem::path(BC_SOURCE_DIR) / "assets";
}

void AssetRoot::Set(const std::filesystem::path& root) {
  State().override = root;
  ++State().version;
}

uint64_t AssetRoot::Version() { return State().version; }

}  // namespace engine
