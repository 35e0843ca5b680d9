// Where scene and prefab files live, and the build list that gives each shipped scene its build index.
// Scene names are matched without regard to letter case everywhere ("Gameplay" is "GamePlay").
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// ASCII letter-case-blind comparison, the rule for scene names.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string ToLower(std::string_view text);

class SceneCatalog {
 public:
  // The assets folder (AssetRoot::Get(), kept here for the callers that already ask the catalogue).
  static std::filesystem::path AssetsRoot();
  // Points the catalog at another assets folder (tests, an installed game); empty restores the default.
  // Forgets the cached build list.
  static void SetAssetsRoot(const std::filesystem::path& root);

  // Canonical scene names in build order, read from scenes/build.json on first use. Index 0 is the
  // first scene of the build. Valid until SetAssetsRoot or Reload.
  static const std::vector<std::string>& BuildScenes();
  // Problems found in the build list (unreadable, not a list of names, duplicates, missing files).
  static const std::vector<std::string>& BuildListProblems();
  // Reads the build list again (after a test wrote a new one).
  static void Reload();

  // -1 when the name (any letter case) is not in the build list.
  static int BuildIndexOf(std::string_view name);
  // The build list's spelling of a name, or empty when it is not in the build list.
  static std::string CanonicalName(std::string_view name);
  // Empty when out of range.
  static std::string SceneNameAt(int buildIndex);

  // The file of a scene or prefab by name: NAME.scene / NAME.prefab, falling back to a file whose name
  // differs only in letter case. Empty when there is none.
  static std::filesystem::path FindSceneFile(std::string_view name);
  // True for a name that stays inside its folder: not empty, not "." or "..", no '/', '\\' or NUL.
  // Scene and prefab lookups refuse every other name.
  static bool IsPlainName(std::string_view name);
  static std::filesystem::path FindPrefabFile(std::string_view name);
  // Every file of a kind, sorted by name (the shipped-content tests load each one).
  static std::vector<std::filesystem::path> AllSceneFiles();
  static std::vector<std::filesystem::path> AllPrefabFiles();

  // How reports name a file: its path under the assets folder ("scenes/Sandbox.scene").
  static std::string Label(const std::filesystem::path& file);
};

}  // namespace engine
