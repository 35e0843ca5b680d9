// Assets folder lookup, the build list and case-blind file search.
#include "platform/scene/SceneCatalog.h"

#include "platform/core/Log.h"
#include "platform/files/AssetRoot.h"
#include "platform/files/PersistentData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Finds scene and prefab files under the assets folder and keeps the build list, the ordered scene
// names from scenes/build.json. The list sits in one static state shared by the whole program and
// is filled by LoadBuildList, which the accessors call first. It is read again after Reload or
// when the asset root's version changes. Index and name queries work on that cached list, while
// file lookups go to the disk on each call. References to the lists point into the shared state,
// so a reload changes what they show.
struct CatalogState {
  uint64_t rootVersion = 0;  // the asset root's version the build list was read from
  bool loaded = false;
  std::vector<std::string> scenes;
  std::vector<std::string> problems;
};

CatalogState& State() {
  static CatalogState state;
  return state;
}

// Tries the exact spelling first, which needs no directory scan, then compares each file name
// without regard to case. If several differ only in case, the directory's own iteration order
// decides.
fs::path FindFile(const fs::path& dir, std::string_view stem, std::string_view extension) {
  if (!SceneCatalog::IsPlainName(stem)) return {};
  const std::string wanted = std::string(stem) + std::string(extension);
  std::error_code ec;
  fs::path exact = dir / wanted;
  if (fs::is_regular_file(exact, ec)) return exact;
  // With an error code, a missing folder gives an empty range instead of an exception.
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    if (e.is_regular_file(ec) && EqualsIgnoreCase(e.path().filename().string(), wanted)) return e.path();
  }
  return {};
}

std::vector<fs::path> FilesWithExtension(const fs::path& dir, std::string_view extension) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    if (e.is_regular_file(ec) && e.path().extension() == extension) out.push_back(e.path());
  }
  // Directory order is unspecified, so sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// Bad entries are reported and skipped one by one; an unreadable file, invalid JSON or a document
// that is no list leaves the scene list empty.
void LoadBuildList() {
  CatalogState& s = State();
  if (s.loaded && s.rootVersion == AssetRoot::Version()) return;
  // Set before reading, so a failed read is cached as well and is not repeated and logged on every
  // query.
  s.loaded = true;
  s.rootVersion = AssetRoot::Version();
  s.scenes.clear();
  s.problems.clear();
  const fs::path file = SceneCatalog::AssetsRoot() / "scenes" / "build.json";
  const std::string label = SceneCatalog::Label(file);
  auto problem = [&](const std::string& message) {
    s.problems.push_back(label + ": " + message);
    Log::Error(s.problems.back());
  };
  std::string text;
  if (!PersistentData::ReadFile(file.string(), text)) {
    problem("cannot read the build list");
    return;
  }
  nlohmann::json doc;
  try {
    // The last two arguments let parse throw on bad input and accept comments in the file.
    doc = nlohmann::json::parse(text, nullptr, true, true);
  } catch (const std::exception& e) {
    problem(std::string("invalid JSON: ") + e.what());
    return;
  }
  if (!doc.is_array()) {
    problem("expected a list of scene names");
    return;
  }
  for (const nlohmann::json& entry : doc) {
    if (!entry.is_string() || entry.get<std::string>().empty()) {
      problem("expected a scene name, got " + entry.dump());
      continue;
    }
    const std::string name = entry.get<std::string>();
    if (!SceneCatalog::IsPlainName(name)) {
      problem("\"" + name + "\" is not a scene name: names are file names inside scenes/, without folders");
      continue;
    }
    // Compared without case because BuildIndexOf is: a second spelling could never be found by
    // name.
    const bool duplicate = std::any_of(s.scenes.begin(), s.scenes.end(),
                                       [&](const std::string& n) { return EqualsIgnoreCase(n, name); });
    if (duplicate) {
      problem("\"" + name + "\" is listed twice");
      continue;
    }
    if (SceneCatalog::FindSceneFile(name).empty()) problem("\"" + name + "\" has no scene file");
    // Listed even without a file: loading it then reports the missing file, which says more than
    // "not in the build".
    s.scenes.push_back(name);
  }
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, so a plain char must become
    // unsigned first.
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb && std::tolower(ca) != std::tolower(cb)) return false;
  }
  return true;
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool SceneCatalog::IsPlainName(std::string_view name) {
  // A name is looked up as "<folder>/<name>.scene": anything that could step out of the folder
  // (a separator, "..", a NUL that ends the path early) is refused.
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL in the search set; without it the view would end after the
  // backslash.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

fs::path SceneCatalog::AssetsRoot() { return AssetRoot::Get(); }

void SceneCatalog::SetAssetsRoot(const fs::path& root) {
  AssetRoot::Set(root);
  Reload();
}

// Only drops the cache; the file is read at the next query.
void SceneCatalog::Reload() {
  State().loaded = false;
  State().scenes.clear();
  State().problems.clear();
}

const std::vector<std::string>& SceneCatalog::BuildScenes() {
  LoadBuildList();
  return State().scenes;
}

const std::vector<std::string>& SceneCatalog::BuildListProblems() {
  LoadBuildList();
  return State().problems;
}

// With the list ["Menu", "GamePlay"], "gameplay" gives 1, and CanonicalName then returns
// "GamePlay".
int SceneCatalog::BuildIndexOf(std::string_view name) {
  const auto& scenes = BuildScenes();
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (EqualsIgnoreCase(scenes[i], name)) return static_cast<int>(i);
  }
  return -1;
}

std::string SceneCatalog::CanonicalName(std::string_view name) {
  const int index = BuildIndexOf(name);
  return index < 0 ? std::string() : BuildScenes()[static_cast<size_t>(index)];
}

// BuildIndexOf's -1 is accepted here and gives an empty name.
std::string SceneCatalog::SceneNameAt(int buildIndex) {
  const auto& scenes = BuildScenes();
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= scenes.size()) return {};
  return scenes[static_cast<size_t>(buildIndex)];
}

fs::path SceneCatalog::FindSceneFile(std::string_view name) {
  return FindFile(AssetsRoot() / "scenes", name, ".scene");
}

fs::path SceneCatalog::FindPrefabFile(std::string_view name) {
  return FindFile(AssetsRoot() / "prefabs", name, ".prefab");
}

std::vector<fs::path> SceneCatalog::AllSceneFiles() {
  return FilesWithExtension(AssetsRoot() / "scenes", ".scene");
}

std::vector<fs::path> SceneCatalog::AllPrefabFiles() {
  return FilesWithExtension(AssetsRoot() / "prefabs", ".prefab");
}

std::string SceneCatalog::Label(const fs::path& file) {
  std::error_code ec;
  const fs::path relative = fs::relative(file, AssetsRoot(), ec);
  // A path that has to climb out of the assets folder starts with "..", and the full path says
  // more in a report. The other case uses generic_string, so labels have forward slashes on every
  // platform.
  if (ec || relative.empty() || relative.begin()->string() == "..") return file.string();
  return relative.generic_string();
}

}  // namespace engine
