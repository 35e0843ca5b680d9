// Renderers: material ownership, bounds, registration with the world's render registry, and the
// blend-shape morph of the skinned renderer.
#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <string>

namespace engine {

// Gives renderers their material, bounds and registration, and turns a skinned renderer's shared
// mesh into what is drawn. Data flows in two stages: SourceMesh applies the blend-shape weights,
// then SkinningPalette turns the bones into matrices that BakePose and PosedMesh apply to that
// morphed mesh. Each stage caches its result in mutable members and compares stamps, versions or
// weights on the next call, so const getters may rebuild what an earlier pointer or reference
// showed.
Material& Renderer::GetMaterial() { return *GetMaterialPtr(); }

std::shared_ptr<Material> Renderer::GetMaterialPtr() {
  // Only the first call copies. Later calls return the same object, so changes add up on one copy
  // until SetSharedMaterial clears the flag.
  if (!ownsMaterial_) {
    sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return sharedMaterial;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  sharedMaterial = std::move(material);
  ownsMaterial_ = false;
}

Bounds Renderer::WorldBounds() const {
  const Mesh* mesh = SourceMesh();
  // Without a mesh the bounds shrink to a point at the object's position.
  if (!mesh) return {GetTransform().Position(), Vector3(0)};
  const Bounds& local = mesh->GetBounds();
  const Matrix4& m = GetTransform().LocalToWorldMatrix();
  // The box of the transformed box: centre moves, extents sum the absolute axis contributions.
  const Vector3 center(m * Vector4(local.center, 1));
  const glm::mat3 a(m);
  Vector3 extents(0);
  // Column `axis` of the matrix is where that local axis points in the world. Extents (1, 2, 3)
  // turned 90 degrees about z become (2, 1, 3); without the absolute values, a negative column
  // would shrink the box.
  for (int axis = 0; axis < 3; ++axis) extents += glm::abs(a[axis]) * local.extents[axis];
  return {center, extents};
}

void Renderer::OnEnable() { RenderWorld::Current().Add(this); }
void Renderer::OnDisable() { RenderWorld::Current().Remove(this); }

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
  t.Field("material", &Renderer::sharedMaterial)
      .Field("castShadows", &Renderer::castShadows)
      .Field("tint", &Renderer::tint);
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) { t.Field("mesh", &MeshRenderer::mesh); }

SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= BlendShapeCount()) {
    Log::Error(GetGameObject().Name() + ": no blend shape " + std::to_string(index) + " (the mesh has " +
               std::to_string(BlendShapeCount()) + ")");
    return;
  }
  // The list grows only as far as needed: setting shape 3 on an empty list makes four entries, the
  // first three 0.
  if (blendShapeWeights.size() <= static_cast<size_t>(index))
    blendShapeWeights.resize(static_cast<size_t>(index) + 1, 0);
  blendShapeWeights[static_cast<size_t>(index)] = std::clamp(weight, 0.0f, 100.0f);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  // Index -1 reads as 0, which lets the lookup by name pass on an unknown shape without logging.
  if (index < 0 || static_cast<size_t>(index) >= blendShapeWeights.size()) return 0;
  return blendShapeWeights[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(const std::string& name, float weight) {
  const int index = sharedMesh ? sharedMesh->GetBlendShapeIndex(name) : -1;
  if (index < 0) {
    Log::Error(GetGameObject().Name() + ": no blend shape \"" + name + "\"");
    return;
  }
  SetBlendShapeWeight(index, weight);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(const std::string& name) const {
  return GetBlendShapeWeight(sharedMesh ? sharedMesh->GetBlendShapeIndex(name) : -1);
}

bool SkinnedMeshRenderer::IsSkinned() const {
  // Extra bones are allowed, missing ones are not: SkinningPalette reads bones[i] for each bind
  // pose without a check of its own.
  return sharedMesh && sharedMesh->IsSkinned() && bones.size() >= sharedMesh->Bindposes().size();
}

uint64_t SkinnedMeshRenderer::PoseStamp() const {
  // Change stamps only grow, so a sum changes whenever any of them does.
  uint64_t stamp = GetTransform().ChangeStamp() * 31u;
  for (const Ref<Transform>& b : bones) {
    const Transform* t = b.Get();
    // A lost bone adds a constant, so losing or regaining one normally changes the sum too.
    stamp += t ? t->ChangeStamp() : 7u;
  }
  return stamp + bones.size();
}

const std::vector<Matrix4>& SkinnedMeshRenderer::SkinningPalette() const {
  if (!IsSkinned()) {
    palette_.clear();
    return palette_;
  }
  const uint64_t stamp = PoseStamp();
  const auto& bind = sharedMesh->Bindposes();
  // The size test forces a rebuild after the palette was cleared for an unskinned mesh, even if
  // the stamp still matches.
  if (stamp == paletteStamp_ && palette_.size() == bind.size()) return palette_;
  const Matrix4 toLocal = GetTransform().WorldToLocalMatrix();
  palette_.resize(bind.size());
  for (size_t i = 0; i < bind.size(); ++i) {
    const Transform* bone = bones[i].Get();
    // A lost bone keeps its part of the mesh where the renderer is.
    palette_[i] = bone ? toLocal * bone->LocalToWorldMatrix() * bind[i] : Matrix4(1.0f);
  }
  paletteStamp_ = stamp;
  return palette_;
}

void SkinnedMeshRenderer::BakePose(std::vector<Vector3>& vertices, std::vector<Vector3>& normals) const {
  const Mesh* morphed = SourceMesh();
  vertices.clear();
  normals.clear();
  if (!morphed) return;
  vertices = morphed->Vertices();
  normals = morphed->Normals();
  if (!IsSkinned()) return;
  const auto& palette = SkinningPalette();
  const auto& weights = sharedMesh->BoneWeights();
  // Vertices past the end of the weight list keep their morphed position and normal.
  for (size_t v = 0; v < vertices.size() && v < weights.size(); ++v) {
    Matrix4 m(0.0f);
    for (int k = 0; k < 4; ++k) {
      const float w = weights[v].weight[k];
      // Blends up to four bone matrices by weight: 0.75 of a bone moved 4 along x plus 0.25 of an
      // unmoved one shifts the vertex by 3. Indices outside the palette are skipped.
      if (w > 0 && weights[v].index[k] < palette.size()) m += palette[weights[v].index[k]] * w;
    }
    vertices[v] = Vector3(m * Vector4(vertices[v], 1));
    const Vector3 n = glm::mat3(m) * normals[v];
    const float len = glm::length(n);
    // Blending and scaling change a normal's length, so it is normalised again; one that collapsed
    // to almost nothing becomes up, avoiding a division by zero.
    normals[v] = len > 1e-8f ? n / len : math::Up();
  }
}

const Mesh* SkinnedMeshRenderer::PosedMesh() const {
  const Mesh* morphed = SourceMesh();
  if (!morphed || !IsSkinned()) return morphed;
  const uint64_t stamp = PoseStamp();
  // Reuse needs the same pose and the same source at the same version. The version matters because
  // SourceMesh rewrites its morphed mesh in place, leaving the pointer unchanged.
  if (posed_ && posedStamp_ == stamp && posedFrom_ == morphed && posedVersion_ == morphed->Version()) return posed_.get();
  // The full mesh copy is made only when the source changed; a new pose just overwrites positions
  // and normals. The copy drops shapes, weights and bind poses because its vertices already
  // include their effect.
  if (!posed_ || posedFrom_ != morphed || posedVersion_ != morphed->Version()) {
    posed_ = std::make_unique<Mesh>(*morphed);
    posed_->ClearBlendShapes();
    posed_->SetBoneWeights({});
    posed_->SetBindposes({});
  }
  std::vector<Vector3> vertices, normals;
  BakePose(vertices, normals);
  posed_->SetVertices(std::move(vertices));
  posed_->SetNormals(std::move(normals));
  posedStamp_ = stamp;
  posedFrom_ = morphed;
  posedVersion_ = morphed->Version();
  return posed_.get();
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
  if (!IsSkinned()) return Renderer::WorldBounds();
  // The boxes of the bones' parts, each carried by its bone: cheap, and it follows the pose.
  const auto& boxes = sharedMesh->BoneBounds();
  // Starts inside out, so the first valid box sets both corners.
  Vector3 lo(1e30f), hi(-1e30f);
  bool any = false;
  for (size_t i = 0; i < boxes.size() && i < bones.size(); ++i) {
    if (!boxes[i].valid) continue;
    const Transform* bone = bones[i].Get();
    // The boxes are in bone space, so a bone's world matrix places them directly. For a lost bone,
    // the bind pose first takes the box back to mesh space, matching the identity matrix
    // SkinningPalette uses there.
    const Matrix4 m = bone ? bone->LocalToWorldMatrix() : GetTransform().LocalToWorldMatrix() * sharedMesh->Bindposes()[i];
    const Vector3 c(m * Vector4(boxes[i].box.center, 1));
    const glm::mat3 a(m);
    Vector3 e(0);
    for (int axis = 0; axis < 3; ++axis) e += glm::abs(a[axis]) * boxes[i].box.extents[axis];
    lo = glm::min(lo, c - e);
    hi = glm::max(hi, c + e);
    any = true;
  }
  // With no valid box the corners are still inside out, so the unposed bounds are used.
  if (!any) return Renderer::WorldBounds();
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

const Mesh* SkinnedMeshRenderer::SourceMesh() const {
  const Mesh* base = sharedMesh.get();
  if (!base) return nullptr;
  const bool anyWeight =
      std::any_of(blendShapeWeights.begin(), blendShapeWeights.end(), [](float w) { return w != 0; });
  if (!anyWeight || base->BlendShapeCount() == 0) return base;
  // The weights are compared by value, so edits made straight to the public blendShapeWeights list
  // are noticed as well.
  if (!morphed_ || morphedFrom_ != base || morphedVersion_ != base->Version() ||
      morphedWeights_ != blendShapeWeights) {
    // A change of weights alone keeps the copied mesh and replaces only its positions and normals.
    // These are computed from the base each time, so morphs do not pile up.
    if (!morphed_ || morphedFrom_ != base || morphedVersion_ != base->Version()) {
      morphed_ = std::make_unique<Mesh>(*base);
      morphed_->ClearBlendShapes();
    }
    std::vector<Vector3> vertices, normals;
    base->ApplyBlendShapes(blendShapeWeights, vertices, normals);
    morphed_->SetVertices(std::move(vertices));
    morphed_->SetNormals(std::move(normals));
    morphedFrom_ = base;
    morphedVersion_ = base->Version();
    morphedWeights_ = blendShapeWeights;
  }
  return morphed_.get();
}

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
  t.Field("mesh", &SkinnedMeshRenderer::sharedMesh)
      .Field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights)
      .Field("bones", &SkinnedMeshRenderer::bones)
      .Field("rootBone", &SkinnedMeshRenderer::rootBone);
}

}  // namespace engine

BC_REGISTER(engine::MeshRenderer)

BC_REGISTER(engine::SkinnedMeshRenderer)
