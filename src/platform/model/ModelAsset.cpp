// Lookups and the printed description of an imported model.
#include "platform/model/ModelAsset.h"

#include "platform/anim/AnimationClip.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <cstdio>

namespace engine {

// Scans in stored order, so when two clips share a name the first one wins. A miss gives null, and
// a hit shares ownership with the model.
std::shared_ptr<AnimationClip> ModelAsset::FindClip(const std::string& name) const {
  for (const auto& c : clips) {
    if (c->Name() == name) return c;
  }
  return nullptr;
}

// The first match wins here too. The result is an index into `nodes`, so check for -1 before using
// it as one.
int ModelAsset::FindNode(const std::string& name) const {
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::string ModelAsset::Describe() const {
  std::string out = "model " + file + "\n";
  char buf[256];
  std::snprintf(buf, sizeof buf, "nodes: %zu\n", nodes.size());
  out += buf;
  // Inverts the parent links so the walk below can go from the roots down. A negative parent adds
  // no entry; any other must be a valid index into `nodes`.
  std::vector<std::vector<int>> children(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].parent >= 0) children[static_cast<size_t>(nodes[i].parent)].push_back(static_cast<int>(i));
  }
  // Iterative, so a deep chain of bones cannot exhaust the stack.
  std::vector<std::pair<int, int>> stack;
  // Pushed in reverse because the stack pops from the back: roots {0, 4} go in as 4, 0, so node 0
  // and its whole subtree print before node 4.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.emplace_back(*it, 1);
  while (!stack.empty()) {
    // Copies the pair; a reference would dangle after the pop.
    auto [n, depth] = stack.back();
    stack.pop_back();
    const ModelNode& node = nodes[static_cast<size_t>(n)];
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + node.name;
    // A negative mesh or skin means the node has none.
    if (node.mesh >= 0) out += "  [mesh " + meshes[static_cast<size_t>(node.mesh)].name + "]";
    if (node.skin >= 0) out += "  [skin " + std::to_string(node.skin) + "]";
    out += "\n";
    const auto& kids = children[static_cast<size_t>(n)];
    // Reversed like the roots, so siblings print in index order, two spaces deeper than their
    // parent.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back(*it, depth + 1);
  }
  std::snprintf(buf, sizeof buf, "meshes: %zu\n", meshes.size());
  out += buf;
  for (const ModelMesh& m : meshes) {
    out += "  " + m.name + "\n";
    for (size_t p = 0; p < m.primitives.size(); ++p) {
      const ModelPrimitive& prim = m.primitives[p];
      // A primitive may lack a material, but its mesh is dereferenced and must be set.
      std::snprintf(buf, sizeof buf, "    primitive %zu: %d vertices, %d triangles%s, material %s\n", p,
                    prim.mesh->VertexCount(), prim.mesh->TriangleCount(), prim.mesh->IsSkinned() ? ", skinned" : "",
                    prim.material ? prim.material->Name().c_str() : "(default)");
      out += buf;
    }
    if (!m.targetNames.empty()) {
      out += "    morph targets:";
      for (const std::string& t : m.targetNames) out += " " + t;
      out += "\n";
    }
  }
  std::snprintf(buf, sizeof buf, "skins: %zu\n", skins.size());
  out += buf;
  for (const ModelSkin& s : skins) {
    out += "  " + (s.name.empty() ? std::string("(unnamed)") : s.name) + ": " + std::to_string(s.joints.size()) +
           " joints:";
    // Joints are indices into `nodes`, printed by name in the skin's own order.
    for (int j : s.joints) out += " " + nodes[static_cast<size_t>(j)].name;
    out += "\n";
  }
  std::snprintf(buf, sizeof buf, "clips: %zu\n", clips.size());
  out += buf;
  for (const auto& c : clips) {
    std::snprintf(buf, sizeof buf, "  %s: %.3f s, %zu channels, %zu events\n", c->Name().c_str(), c->length,
                  c->channels.size(), c->Events().size());
    out += buf;
  }
  return out;
}

}  // namespace engine
