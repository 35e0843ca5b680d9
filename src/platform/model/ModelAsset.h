// A model file once imported: its node tree, meshes (one engine mesh per glTF primitive), materials,
// textures, skins and animation clips. Loaded once per process and shared: every placed copy of
// the model draws the same meshes and plays the same clips. Coordinates are already the engine's
// (left-handed, +z forward); colours are already display colours.
#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Mesh;
class Material;
class Texture;
class AnimationClip;

struct ModelNode {
  std::string name;  // unique within the model (duplicates get " 2", " 3" ...)
  int parent = -1;
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};
  int mesh = -1;
  int skin = -1;
  std::vector<float> weights;  // the node's morph weights at rest, 0..100
};

struct ModelPrimitive {
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
};

struct ModelMesh {
  std::string name;
  std::vector<ModelPrimitive> primitives;
  std::vector<std::string> targetNames;  // morph targets, the same for every primitive
  std::vector<float> weights;            // default morph weights, 0..100
};

struct ModelSkin {
  std::string name;
  std::vector<int> joints;  // node indices
  int skeleton = -1;        // the root node the file names, or -1
};

class ModelAsset : public Asset {
 public:
  std::string file;  // as reports name it ("models/Humanoid.glb")
  std::vector<ModelNode> nodes;
  std::vector<int> roots;  // nodes of the scene the file shows
  std::vector<ModelMesh> meshes;
  std::vector<ModelSkin> skins;
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<std::shared_ptr<AnimationClip>> clips;
  // Humanoid bone name -> node name, from the model's side file; empty: found from node names.
  std::vector<std::pair<std::string, std::string>> humanoid;

  // Null when the model has no clip of that name.
  std::shared_ptr<AnimationClip> FindClip(const std::string& name) const;
  int FindNode(const std::string& name) const;
  // What the file holds, one item a line: nodes as a tree, meshes with their primitives, vertex
  // and triangle counts and morph targets, skins with their joints, clips with their lengths.
  std::string Describe() const;
};

}  // namespace engine
