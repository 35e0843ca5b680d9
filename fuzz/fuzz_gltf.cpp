// Feeds arbitrary bytes to the glTF importer as a .glb or .gltf: it must never crash or read out of
// bounds, and a refusal always comes with its one-line reason naming the file.
#include "platform/model/GltfImporter.h"
#include "platform/model/ModelAsset.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  // No folder: a fuzzed .gltf can never name a file on this machine.
  auto model = engine::GltfImporter::Import(bytes, "fuzz.glb", {}, &error);
  if (!model && (error.rfind("fuzz.glb: ", 0) != 0 || error.find('\n') != std::string::npos)) std::abort();
  if (model) (void)model->Describe();
  return 0;
}
