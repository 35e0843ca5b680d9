// Feeds arbitrary text to the scene and prefab loaders with every game type registered: whatever
// the file holds, loading it, copying its prefab and running a few frames of what was built must
// never crash, hang or touch memory it should not. The first byte picks the kind of file.
#include "app/Registration.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/files/PersistentData.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneManager.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  bc::RegisterEverything();
  engine::Log::SetEnabled(false);
  engine::Audio::UseRecorder();
  // Components that store things (the data manager, the preference store) write into a folder of
  // the fuzzer's own, never the developer's.
  std::string folder = (std::filesystem::temp_directory_path() / "bc-fuzz-scene-XXXXXX").string();
  if (::mkdtemp(folder.data())) engine::PersistentData::SetPath(folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  SetUpOnce();
  const bool prefab = (data[0] & 1) != 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  {
    engine::World world;
    if (prefab) {
      if (engine::GameObject* root = engine::Prefabs::LoadFromJson("Fuzz", text)) world.Instantiate(*root);
    } else {
      engine::LoadSceneFromJson(text, "Fuzz", false, engine::LoadSceneMode::Single);
    }
    for (int frame = 0; frame < 3; ++frame) world.Frame(1.0f / 60.0f);
  }
  return 0;
}
