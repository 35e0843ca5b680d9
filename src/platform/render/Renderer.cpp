// Renderers: material ownership, bounds, registration with the world's render registry, and the
// blend-shape morph of the skinned renderer.
#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <string>

namespace engine {

Material& Renderer::GetMaterial() { return *GetMaterialPtr(); }

std::shared_ptr<Material> Renderer::GetMaterialPtr() {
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
  if (!mesh) return {GetTransform().Position(), Vector3(0)};
  const Bounds& local = mesh->GetBounds();
  const Matrix4& m = GetTransform().LocalToWorldMatrix();
  // The box of the transformed box: centre moves, extents sum the absolute axis contributions.
  const Vector3 center(m * Vector4(local.center, 1));
  const glm::mat3 a(m);
  Vector3 extents(0);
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
  if (blendShapeWeights.size() <= static_cast<size_t>(index))
    blendShapeWeights.resize(static_cast<size_t>(index) + 1, 0);
  blendShapeWeights[static_cast<size_t>(index)] = std::clamp(weight, 0.0f, 100.0f);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= blendShapeWeights.size()) return 0;
  return blendShapeWeights[static_cast<size_t>(index)];
}

const Mesh* SkinnedMeshRenderer::SourceMesh() const {
  const Mesh* base = sharedMesh.get();
  if (!base) return nullptr;
  const bool anyWeight =
      std::any_of(blendShapeWeights.begin(), blendShapeWeights.end(), [](float w) { return w != 0; });
  if (!anyWeight || base->BlendShapeCount() == 0) return base;
  if (!morphed_ || morphedFrom_ != base || morphedVersion_ != base->Version() ||
      morphedWeights_ != blendShapeWeights) {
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
      .Field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights);
}

}  // namespace engine
