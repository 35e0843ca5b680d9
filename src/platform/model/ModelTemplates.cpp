// Template trees of model files, one per file per world.
#include "platform/model/ModelTemplates.h"

#include "platform/anim/Animator.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/model/GltfImporter.h"
#include "platform/model/ModelAsset.h"
#include "platform/render/Renderer.h"

#include <filesystem>

namespace engine {

// Turns model files into template object trees kept under one inactive holder object, and hands
// out the templates or active copies of them. Get looks first in the world's table of built
// templates, then among its remembered failures, and after that loads the asset and has BuildTree
// make the tree. Instantiate goes through Get and copies the result, while Build skips both tables
// and makes a new tree at each call. The tables and the holder belong to the current world's
// system object, so a template is found again only within its own world.
ModelTemplates& ModelTemplates::Instance() { return World::Current().GetSystem<ModelTemplates>(); }

// The object is created in whichever scene is active, so the kept scene is made active for the one
// call and the previous scene is put back.
GameObject* ModelTemplates::EnsureHolder() {
  if (GameObject* h = holder_.Get()) return h;
  World& world = World::Current();
  const int active = world.ActiveScene();
  world.SetActiveScene(world.KeptScene());
  GameObject* h = world.CreateGameObject("[Model Templates]");
  world.SetActiveScene(active);
  h->SetActive(false);  // nothing under it wakes, draws or animates
  holder_ = h;
  return h;
}

GameObject* ModelTemplates::Get(const std::string& file, std::string& error) {
  ModelTemplates& self = Instance();
  if (auto it = self.templates_.find(file); it != self.templates_.end()) {
    // The entry is a Ref, which gives null once the template has been destroyed; the stale entry
    // is then dropped and the tree built afresh below.
    if (GameObject* g = it->second.Get()) return g;
    self.templates_.erase(it);
  }
  if (auto it = self.failures_.find(file); it != self.failures_.end()) {
    error = it->second;
    return nullptr;
  }
  std::string why;
  auto model = AssetDatabase::Load<ModelAsset>(file, &why);
  if (!model) {
    error = why.empty() ? file + ": cannot be loaded" : why;
    // Remembering the message lets later calls repeat the same error without loading again.
    self.failures_[file] = error;
    return nullptr;
  }
  GameObject* root = self.BuildTree(model);
  self.templates_[file] = root;
  return root;
}

GameObject* ModelTemplates::Get(const std::string& file) {
  std::string error;
  GameObject* g = Get(file, error);
  if (!g) Log::Error(error);
  return g;
}

GameObject* ModelTemplates::Instantiate(const std::string& file, std::string& error, Transform* parent) {
  GameObject* original = Get(file, error);
  if (!original) return nullptr;
  GameObject* copy = World::Current().Instantiate(*original, parent);
  copy->SetName(original->Name());
  return copy;
}

GameObject* ModelTemplates::Build(const std::shared_ptr<ModelAsset>& model) { return Instance().BuildTree(model); }

// Works in two passes: the first creates and places the nodes reachable from the scene's roots,
// the second adds renderers, because a skin may name joints created later than its mesh node.
GameObject* ModelTemplates::BuildTree(const std::shared_ptr<ModelAsset>& model) {
  World& world = World::Current();
  world.BeginBatch();
  const std::string rootName = std::filesystem::path(model->file).stem().string();
  GameObject* root = world.CreateGameObject(rootName.empty() ? "Model" : rootName, &EnsureHolder()->GetTransform());
  std::vector<GameObject*> objects(model->nodes.size(), nullptr);
  // Parents before children: walk from the roots.
  std::vector<std::pair<int, Transform*>> stack;
  // Pushed in reverse because the stack pops from its end: roots {0, 3} go on as 3, 0 and come off
  // as 0, 3, keeping the file's order. The children below are treated alike.
  for (auto it = model->roots.rbegin(); it != model->roots.rend(); ++it) stack.emplace_back(*it, &root->GetTransform());
  std::vector<std::vector<int>> children(model->nodes.size());
  for (size_t i = 0; i < model->nodes.size(); ++i) {
    if (model->nodes[i].parent >= 0) children[static_cast<size_t>(model->nodes[i].parent)].push_back(static_cast<int>(i));
  }
  while (!stack.empty()) {
    auto [n, parent] = stack.back();
    stack.pop_back();
    const ModelNode& node = model->nodes[static_cast<size_t>(n)];
    GameObject* g = world.CreateGameObject(node.name, parent);
    Transform& t = g->GetTransform();
    t.SetLocalPosition(node.position);
    t.SetLocalRotation(node.rotation);
    t.SetLocalScale(node.scale);
    objects[static_cast<size_t>(n)] = g;
    const auto& kids = children[static_cast<size_t>(n)];
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back(*it, &t);
  }
  // Renderers once every node exists, so skins can name their bones.
  for (size_t n = 0; n < model->nodes.size(); ++n) {
    const ModelNode& node = model->nodes[n];
    GameObject* g = objects[n];
    // Nodes that the walk from the roots never reached have no object and get no renderer.
    if (!g || node.mesh < 0) continue;
    const ModelMesh& mesh = model->meshes[static_cast<size_t>(node.mesh)];
    for (size_t p = 0; p < mesh.primitives.size(); ++p) {
      const ModelPrimitive& prim = mesh.primitives[p];
      // A renderer holds one mesh, so further primitives need objects of their own: node "Arm"
      // with three primitives gives "Arm", "Arm.1" and "Arm.2".
      GameObject* holder = p == 0 ? g : world.CreateGameObject(node.name + "." + std::to_string(p), &g->GetTransform());
      const bool skinned = prim.mesh->IsSkinned() && node.skin >= 0;
      if (skinned || prim.mesh->BlendShapeCount() > 0) {
        auto* r = holder->AddComponent<SkinnedMeshRenderer>();
        r->sharedMesh = prim.mesh;
        r->SetSharedMaterial(prim.material);
        const std::vector<float>& w = node.weights.empty() ? mesh.weights : node.weights;
        r->blendShapeWeights = w;
        if (skinned) {
          const ModelSkin& skin = model->skins[static_cast<size_t>(node.skin)];
          for (int j : skin.joints) {
            GameObject* bone = objects[static_cast<size_t>(j)];
            // A joint without an object still takes a null slot, so bone i stays matched to joint
            // i of the skin.
            r->bones.emplace_back(bone ? &bone->GetTransform() : nullptr);
          }
          const int rootJoint = skin.skeleton >= 0 ? skin.skeleton : (skin.joints.empty() ? -1 : skin.joints[0]);
          if (rootJoint >= 0 && objects[static_cast<size_t>(rootJoint)])
            r->rootBone = &objects[static_cast<size_t>(rootJoint)]->GetTransform();
        }
      } else {
        auto* r = holder->AddComponent<MeshRenderer>();
        r->mesh = prim.mesh;
        r->SetSharedMaterial(prim.material);
      }
    }
  }
  if (!model->clips.empty() || !model->skins.empty()) {
    auto* animator = root->AddComponent<Animator>();
    animator->model = model;
  }
  world.EndBatch();
  return root;
}

namespace {
// Runs during static initialisation and ties ModelAsset to the glTF importer, which is what Get's
// load call relies on.
const Registrar kModelLoader(+[] { AssetDatabase::RegisterLoader<ModelAsset>(&GltfImporter::LoadNamed); });
}  // namespace

}  // namespace engine
