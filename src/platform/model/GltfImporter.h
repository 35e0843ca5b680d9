// The import step for model files: glTF 2.0 (.glb and .gltf, read with tinygltf) to a ModelAsset in
// the engine's coordinates. Every bound of the file is checked before it is read: a truncated,
// malformed or lying file gives one line naming the file and what is wrong, never a crash.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ModelAsset;

class GltfImporter {
 public:
  // Imports a model from the bytes of a .glb or .gltf. `label` names it in reports; a .gltf may read
  // external buffers and pictures from inside `baseDir` only (empty: none). Null with `error` set
  // ("LABEL: what is wrong") when the file cannot be used; smaller problems (an unreadable picture,
  // a primitive of lines) are logged as warnings and the rest imports.
  static std::shared_ptr<ModelAsset> Import(const std::vector<uint8_t>& bytes, const std::string& label,
                                            const std::filesystem::path& baseDir, std::string* error);
  // Reads and imports a file; a side file "NAME.anim.json" next to it adds events and bone names.
  static std::shared_ptr<ModelAsset> ImportFile(const std::filesystem::path& path, const std::string& label,
                                                std::string* error);
  // The loader behind AssetDatabase::Load<ModelAsset>: "models/NAME.glb" under the assets folder
  // (an absolute path or one that exists as given works too, for tools).
  static std::shared_ptr<ModelAsset> LoadNamed(const std::string& name, std::string* error);
};

}  // namespace engine
