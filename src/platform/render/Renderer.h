// What draws a scene object: a mesh with a material, switched on and off with the behaviour's
// enabled flag (and its object's active state). MeshRenderer draws a fixed mesh; the skinned
// renderer morphs its mesh by blend-shape weights.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/core/Transform.h"

#include <memory>
#include <vector>

namespace engine {

class Renderer : public Behaviour {
  ENGINE_TYPE(Renderer, Behaviour)

 public:
  // The material as scene data names it, shared with every renderer that names the same one.
  std::shared_ptr<Material> sharedMaterial;
  bool castShadows = true;
  // Per-renderer tint over the material colour (white: none). Cheap recolouring without a copy.
  Color tint = Color::White();

  // This renderer's own material: the first call replaces the shared one with a copy, so a change
  // recolours this object only. Makes a default material when there was none.
  Material& GetMaterial();
  std::shared_ptr<Material> GetMaterialPtr();
  // Sets the material this renderer draws with (shared: a later GetMaterial copies it again).
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // Whether GetMaterial made a copy for this renderer.
  bool HasOwnMaterial() const { return ownsMaterial_; }

  // The mesh drawn this frame (morphed for skinned renderers), in the object's space.
  virtual const Mesh* SourceMesh() const = 0;
  // Bounds in world space (an axis-aligned box around the transformed mesh bounds; skinned
  // renderers follow the pose).
  virtual Bounds WorldBounds() const;
  bool IsVisible() const { return IsActiveAndEnabled() && SourceMesh() != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(TypeBuilder<Renderer>& t);

 private:
  bool ownsMaterial_ = false;
};

class MeshRenderer : public Renderer {
  ENGINE_TYPE(MeshRenderer, Renderer)

 public:
  // By asset name in scene data: "box", "sphere" ... or a mesh content added under a name.
  std::shared_ptr<Mesh> mesh;

  const Mesh* SourceMesh() const override { return mesh.get(); }
  static void Reflect(TypeBuilder<MeshRenderer>& t);
};

// A mesh with blend shapes (morph targets) and bones: each weight runs 0..100 and moves the vertices
// towards that shape; a skinned mesh follows its bones. The morph is computed on the CPU when a
// weight changes (headless runs too, so tests can read the morphed vertices); skinning happens on
// the GPU from the bone palette, with BakeMesh as the CPU form of the same sum.
class SkinnedMeshRenderer : public Renderer {
  ENGINE_TYPE(SkinnedMeshRenderer, Renderer)

 public:
  ~SkinnedMeshRenderer() override;
  std::shared_ptr<Mesh> sharedMesh;      // "mesh" in scene data
  std::vector<float> blendShapeWeights;  // one per shape; missing ones count as 0

  // One bone per bind pose of the mesh (model files fill these; copies point at their own bones).
  std::vector<Ref<Transform>> bones;
  Ref<Transform> rootBone;

  // Out-of-range indices are reported and ignored; weights are kept within 0..100.
  void SetBlendShapeWeight(int index, float weight);
  float GetBlendShapeWeight(int index) const;
  // By the shape's name; an unknown name is reported and ignored.
  void SetBlendShapeWeight(const std::string& name, float weight);
  float GetBlendShapeWeight(const std::string& name) const;
  int BlendShapeCount() const { return sharedMesh ? sharedMesh->BlendShapeCount() : 0; }

  // The mesh at the current weights (the shared mesh itself while every weight is 0), not posed.
  const Mesh* SourceMesh() const override;
  // Whether the mesh follows bones: it has bind poses, vertex weights and a bone for each pose.
  bool IsSkinned() const;
  // Per bone: mesh space at bind time to this renderer's space now (bone world * bind pose, seen
  // from the renderer). Recomputed when a bone or the renderer moved; valid until the next call.
  const std::vector<Matrix4>& SkinningPalette() const;
  // The morphed mesh posed by the palette, computed on the CPU (tests, drivers that cannot skin).
  // Valid until the pose or a weight changes.
  const Mesh* PosedMesh() const;
  // The posed vertex positions and normals, in this renderer's space.
  void BakePose(std::vector<Vector3>& vertices, std::vector<Vector3>& normals) const;
  Bounds WorldBounds() const override;
  static void Reflect(TypeBuilder<SkinnedMeshRenderer>& t);

 private:
  uint64_t PoseStamp() const;
  mutable std::vector<Matrix4> palette_;
  mutable uint64_t paletteStamp_ = 0;
  mutable std::unique_ptr<Mesh> posed_;
  mutable uint64_t posedStamp_ = 0;
  mutable const Mesh* posedFrom_ = nullptr;
  mutable uint64_t posedVersion_ = 0;
  mutable std::unique_ptr<Mesh> morphed_;
  mutable std::vector<float> morphedWeights_;
  mutable const Mesh* morphedFrom_ = nullptr;
  mutable uint64_t morphedVersion_ = 0;
};

}  // namespace engine
