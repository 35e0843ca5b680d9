// Model files as templates, like prefabs: the first use of "models/NAME.glb" in a world imports the
// file (once per process, shared) and builds its node tree as a hidden, inactive template in the
// kept scene; scenes and prefabs place copies of it ("model": "models/NAME.glb") with overrides,
// and World::Instantiate copies it at run time. Copies share the meshes, materials and clips.
//
// A template is: a root object named after the file, with an Animator when the file has clips or
// skins; one child per glTF node (its name, placement, children); a renderer on each node with a
// mesh (a MeshRenderer, or a SkinnedMeshRenderer when the mesh has bones or morph targets), and a
// child "NODE.1", "NODE.2" ... for each further primitive of that mesh.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/WorldSystem.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class ModelAsset;

class ModelTemplates final : public WorldSystem {
 public:
  // The template root for a model file, built on first use. Null with `error` ("FILE: what is
  // wrong") when the file cannot be used; a failed file is not tried again in this world. Valid
  // while the current world lives; keep a Ref.
  static GameObject* Get(const std::string& file, std::string& error);
  // As above, logging the error.
  static GameObject* Get(const std::string& file);
  // A new active copy of the model in the active scene (tools and tests); null with `error`.
  static GameObject* Instantiate(const std::string& file, std::string& error, Transform* parent = nullptr);
  // Builds a template from an already imported model (tests, the viewer for files outside assets/).
  static GameObject* Build(const std::shared_ptr<ModelAsset>& model);

 private:
  static ModelTemplates& Instance();
  GameObject* EnsureHolder();
  GameObject* BuildTree(const std::shared_ptr<ModelAsset>& model);

  Ref<GameObject> holder_;
  std::unordered_map<std::string, Ref<GameObject>> templates_;
  std::unordered_map<std::string, std::string> failures_;
};

}  // namespace engine
