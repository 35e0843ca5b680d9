// The one place every loader asks where the game's assets are: scenes and prefabs, materials,
// textures, sounds, models, controllers. The folder is the override if one was set, else
// $BC_ASSETS_DIR, else the source tree's assets/.
#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {

class AssetRoot {
 public:
  static std::filesystem::path Get();
  // Points every loader at another assets folder (tests, an installed game); empty restores the
  // default. Caches built from the old folder notice through Version().
  static void Set(const std::filesystem::path& root);
  // Moves on at every Set.
  static uint64_t Version();
};

}  // namespace engine
