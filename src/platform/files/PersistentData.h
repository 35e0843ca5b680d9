// The game's persistent-data folder: saves, the preference store and downloaded files live here.
#pragma once

#include <string>

namespace engine {

class PersistentData {
 public:
  // The folder, created on first use: `--data-dir` if given, else $XDG_DATA_HOME/burgercorner,
  // else ~/.local/share/burgercorner. Stays valid for the run unless SetPath changes it.
  static const std::string& Path();

  // Overrides the folder (the `--data-dir` flag, and every test fixture with a temporary one).
  static void SetPath(const std::string& path);

  // Writes `bytes` to `path` so that a crash at any instant leaves either the old file or the new
  // one: the bytes go to a file beside it, are flushed to disk and then renamed over it.
  static bool WriteFileAtomically(const std::string& path, const std::string& bytes);

  // Reads a whole file; false when it cannot be opened or is larger than `maxBytes`.
  static bool ReadFile(const std::string& path, std::string& bytes, size_t maxBytes = 64u << 20);

  // Moves a damaged file aside (never deletes it) to "<path>.bad-<n>" and returns the new name,
  // or an empty string when the rename failed.
  static std::string MoveAside(const std::string& path);
};

}  // namespace engine
