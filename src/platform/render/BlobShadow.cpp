// Placing the blob under its object.
#include "platform/render/BlobShadow.h"

#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

// A flat fan facing up, dark in the middle and fading to nothing at the rim (vertex alpha), so no
// texture is needed. Shared by every blob.
std::shared_ptr<Mesh> BlobMesh() {
  // Weak, so the mesh is freed with the last blob that uses it and built again when next needed.
  static std::weak_ptr<Mesh> cached;
  if (auto m = cached.lock()) return m;
  constexpr int kSegments = 20;
  constexpr float kRings[] = {0.0f, 0.45f, 0.8f, 1.0f};
  constexpr float kAlpha[] = {1.0f, 0.85f, 0.4f, 0.0f};
  std::vector<Vector3> vertices;
  std::vector<Color> colors;
  std::vector<uint32_t> triangles;
  // Vertex 0 is the centre; the three outer rings add 20 each, 61 in all.
  vertices.emplace_back(0, 0, 0);
  colors.emplace_back(1, 1, 1, kAlpha[0]);
  for (int ring = 1; ring < 4; ++ring) {
    for (int i = 0; i < kSegments; ++i) {
      const float a = static_cast<float>(i) / kSegments * 6.2831853f;
      vertices.emplace_back(std::cos(a) * kRings[ring], 0, std::sin(a) * kRings[ring]);
      colors.emplace_back(1, 1, 1, kAlpha[ring]);
    }
  }
  // Maps ring and segment to a vertex index: at(2, 3) is 1 + 20 + 3 = 24. The modulo closes the
  // circle, so at(1, 20) is vertex 1 again.
  auto at = [&](int ring, int i) -> uint32_t {
    return ring == 0 ? 0u : static_cast<uint32_t>(1 + (ring - 1) * kSegments + (i % kSegments));
  };
  for (int i = 0; i < kSegments; ++i) {
    // Clockwise seen from above: front faces wind clockwise in the engine's space.
    triangles.insert(triangles.end(), {at(0, 0), at(1, i + 1), at(1, i)});
    // Each gap between neighbouring rings is a quad of two triangles; the centre needs just one
    // triangle per segment.
    for (int ring = 1; ring < 3; ++ring) {
      triangles.insert(triangles.end(), {at(ring, i), at(ring, i + 1), at(ring + 1, i + 1)});
      triangles.insert(triangles.end(), {at(ring, i), at(ring + 1, i + 1), at(ring + 1, i)});
    }
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->SetName("BlobShadow");
  mesh->SetVertices(std::move(vertices));
  mesh->SetColors(std::move(colors));
  mesh->SetTriangles(std::move(triangles));
  // The count comes from the mesh because the local vector was moved from above.
  mesh->SetNormals(std::vector<Vector3>(mesh->Vertices().size(), Vector3(0, 1, 0)));
  mesh->RecalculateBounds();
  cached = mesh;
  return mesh;
}

}  // namespace

void BlobShadow::Reflect(TypeBuilder<BlobShadow>& t) {
  t.Field("radius", &BlobShadow::radius)
      .Field("strength", &BlobShadow::strength)
      .Field("maxHeight", &BlobShadow::maxHeight)
      .Field("groundLayers", &BlobShadow::groundLayers);
}

void BlobShadow::Start() {
  GameObject* disc = World::Current().CreateGameObject(GetGameObject().Name() + " Shadow");
  auto* r = disc->AddComponent<MeshRenderer>();
  r->mesh = BlobMesh();
  auto material = std::make_shared<Material>();
  material->SetName("BlobShadow");
  material->SetColor({0.16f, 0.11f, 0.12f, 1});
  material->SetMode(MaterialMode::Transparent);
  material->SetUnlit(true);
  material->SetDoubleSided(true);
  r->sharedMaterial = material;
  r->castShadows = false;
  disc_ = Ref<GameObject>(disc);
  // Places the disc at once, so it does not show at the pose it was created with.
  LateUpdate();
}

void BlobShadow::LateUpdate() {
  GameObject* disc = disc_.Get();
  // Null before Start() has run or once the disc has been destroyed.
  if (!disc) return;
  const Vector3 p = GetTransform().Position();
  // From a little above the object's origin, so a foot on the floor still finds the floor.
  const auto hit = Physics::Raycast(p + Vector3(0, 0.3f, 0), Vector3(0, -1, 0), maxHeight + 0.3f, groundLayers,
                                    QueryTriggerInteraction::Ignore);
  // Ground above the origin, within the 0.3 the ray starts higher, counts as height 0.
  const float height = hit ? std::max(0.0f, p.y - hit->point.y) : maxHeight;
  // With maxHeight 4, a height of 1 gives 0.75. The 0.01 floor avoids dividing by zero.
  const float fade = std::clamp(1.0f - height / std::max(maxHeight, 0.01f), 0.0f, 1.0f);
  if (!hit || fade <= 0.0f) {
    if (disc->ActiveSelf()) disc->SetActive(false);
    return;
  }
  if (!disc->ActiveSelf()) disc->SetActive(true);
  // The blob shrinks to no less than 60% as it rises: radius 0.5 at fade 0.75 gives a size of 0.9.
  // The mesh has radius 1, so half of that is its scale.
  const float size = radius * 2.0f * (0.6f + 0.4f * fade);
  // Lifted slightly so the disc does not flicker against the ground in the same plane.
  disc->GetTransform().SetPosition(hit->point + Vector3(0, 0.012f, 0));
  disc->GetTransform().SetLocalScale(Vector3(size * 0.5f, 1, size * 0.5f));
  if (auto* r = disc->GetComponent<MeshRenderer>()) r->tint = {1, 1, 1, strength * fade};
}

void BlobShadow::OnDisable() {
  // The disc is an object of its own and would stay visible otherwise. LateUpdate() shows it again
  // when it next finds ground in range.
  if (GameObject* disc = disc_.Get()) disc->SetActive(false);
}

void BlobShadow::OnDestroy() {
  if (GameObject* disc = disc_.Get()) World::Current().Destroy(disc);
}

}  // namespace engine

BC_REGISTER(engine::BlobShadow)
