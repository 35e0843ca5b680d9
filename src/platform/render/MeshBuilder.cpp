// Mesh parts and the built-in primitives.
#include "platform/render/MeshBuilder.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {
namespace {
// Collects placed vertices and triangles in parallel arrays and turns them into a Mesh. Shapes are
// reduced to triangles and quads, with round ones going through AddLathe, which sweeps a profile
// about the y axis. Triangles and quads get vertices of their own and one face normal, so edges
// look hard; AddVertex with AddIndexedTriangle allows shared vertices instead. The colour and the
// top of the matrix stack apply at the moment something is added, so set them first. Blend shapes
// are taken from the points present when they are added, so they come after the geometry they
// move.
bool Same(const Vector3& a, const Vector3& b) { return glm::length(a - b) < 1e-7f; }

// Angle 0 lies on +x and a quarter turn on +z.
Vector3 Ring(float radius, float y, float angle) {
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}
}  // namespace

// The identity at the bottom is never popped, so stack_.back() is valid with no matrix pushed.
MeshBuilder::MeshBuilder() { stack_.push_back(Matrix4(1.0f)); }

MeshBuilder& MeshBuilder::SetColor(const Color& color) {
  color_ = color;
  return *this;
}

MeshBuilder& MeshBuilder::PushMatrix(const Matrix4& placement) {
  // The newest matrix acts first. After pushing a move by (1,0,0) and then a scale of 2, the point
  // (1,0,0) is scaled to (2,0,0) and moved to (3,0,0).
  stack_.push_back(stack_.back() * placement);
  return *this;
}

MeshBuilder& MeshBuilder::PushMatrix(const Vector3& position, const Quaternion& rotation,
                                     const Vector3& scale) {
  return PushMatrix(math::TRS(position, rotation, scale));
}

MeshBuilder& MeshBuilder::PopMatrix() {
  if (stack_.size() > 1) {
    stack_.pop_back();
  } else {
    Log::Error("MeshBuilder: PopMatrix without a PushMatrix");
  }
  return *this;
}

Vector3 MeshBuilder::Place(const Vector3& p) const { return Vector3(stack_.back() * Vector4(p, 1)); }

Vector3 MeshBuilder::PlaceNormal(const Vector3& n) const {
  // The inverse transpose keeps normals at right angles to the surface under uneven scale. With
  // scale (2,1,1), the normal of a slope along (1,1,0) turns towards (0.5,1,0), where the plain
  // matrix would give (2,1,0).
  const glm::mat3 m = glm::transpose(glm::inverse(glm::mat3(stack_.back())));
  const Vector3 out = m * n;
  const float len = glm::length(out);
  return len > 1e-12f ? out / len : math::Up();
}

// Takes values already placed. The four arrays must grow together, because one index addresses all
// of them.
void MeshBuilder::Emit(const Vector3& p, const Vector3& n, const Vector2& uv) {
  positions_.push_back(p);
  normals_.push_back(n);
  uv_.push_back(uv);
  colors_.push_back(color_);
}

// `outward` only chooses which side is the front; the stored normal comes from the corners
// themselves.
void MeshBuilder::AddTriangle(const Vector3& a0, const Vector3& b0, const Vector3& c0,
                              const Vector3& outward) {
  Vector3 a = Place(a0), b = Place(b0), c = Place(c0);
  const Vector3 out = PlaceNormal(outward);
  Vector3 n = glm::cross(b - a, c - a);
  // Tested after placement, so a mirroring matrix, which reverses the winding, is corrected here
  // too.
  if (glm::dot(n, out) < 0) {
    std::swap(b, c);
    n = -n;
  }
  const float len = glm::length(n);
  if (len < 1e-12f) return;  // degenerate: nothing to see
  n /= len;
  const uint32_t base = static_cast<uint32_t>(positions_.size());
  Emit(a, n, {0, 0});
  Emit(b, n, {1, 0});
  Emit(c, n, {0.5f, 1});
  triangles_.insert(triangles_.end(), {base, base + 1, base + 2});
}

// The corners must run around the edge in either direction, not zigzag across it.
void MeshBuilder::AddQuad(const Vector3& a0, const Vector3& b0, const Vector3& c0, const Vector3& d0,
                          const Vector3& outward) {
  Vector3 p[4] = {Place(a0), Place(b0), Place(c0), Place(d0)};
  const Vector3 out = PlaceNormal(outward);
  // A quad with a collapsed edge (at a pole or a cone tip) is a triangle.
  for (int i = 0; i < 4; ++i) {
    if (Same(p[i], p[(i + 1) % 4])) {
      Vector3 t[3];
      int k = 0;
      for (int j = 0; j < 4; ++j) {
        // Leaves out one of the two equal corners. At a sphere's top p[0] equals p[1], so p[1],
        // p[2] and p[3] remain. If a second edge has collapsed too, AddTriangle finds no area and
        // adds nothing.
        if (j != i) t[k++] = p[j];
      }
      // The corners are already placed: add them without placing twice.
      stack_.push_back(Matrix4(1.0f));
      AddTriangle(t[0], t[1], t[2], out);
      stack_.pop_back();
      return;
    }
  }
  // The cross product of the diagonals uses all four corners, so a slightly bent quad gets a
  // normal between those of its two halves.
  Vector3 n = glm::cross(p[2] - p[0], p[3] - p[1]);
  Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  if (glm::dot(n, out) < 0) {
    // Exchanging opposite corners reverses the winding but keeps the p[0] to p[2] diagonal on
    // which the quad is split; the texture coordinates move with their corners.
    std::swap(p[1], p[3]);
    std::swap(uv[1], uv[3]);
    n = -n;
  }
  const float len = glm::length(n);
  if (len < 1e-12f) return;
  n /= len;
  const uint32_t base = static_cast<uint32_t>(positions_.size());
  for (int i = 0; i < 4; ++i) Emit(p[i], n, uv[i]);
  triangles_.insert(triangles_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The returned index is meant for AddIndexedTriangle. The normal is kept as given, apart from
// placement, which allows smooth shading.
uint32_t MeshBuilder::AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
  Emit(Place(position), PlaceNormal(normal), uv);
  return static_cast<uint32_t>(positions_.size() - 1);
}

// No outward direction is taken here: the order a, b, c alone decides the front side.
void MeshBuilder::AddIndexedTriangle(uint32_t a, uint32_t b, uint32_t c) {
  const uint32_t n = static_cast<uint32_t>(positions_.size());
  if (a >= n || b >= n || c >= n) {
    Log::Error("MeshBuilder: triangle names a vertex that was not added");
    return;
  }
  triangles_.insert(triangles_.end(), {a, b, c});
}

// `size` is the full edge length. Six quads with their own corners make 24 vertices, so each face
// keeps its flat normal.
void MeshBuilder::AddBox(const Vector3& c, const Vector3& size) {
  const Vector3 h = size * 0.5f;
  auto corner = [&](float x, float y, float z) { return c + Vector3(x * h.x, y * h.y, z * h.z); };
  // Each face: four corners around it, and its outward direction.
  AddQuad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), {1, 0, 0});
  AddQuad(corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), corner(-1, -1, -1), {-1, 0, 0});
  AddQuad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), {0, 1, 0});
  AddQuad(corner(-1, -1, 1), corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), {0, -1, 0});
  AddQuad(corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), corner(-1, -1, 1), {0, 0, 1});
  AddQuad(corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1), {0, 0, -1});
}

// Profile points are (radius, height), listed from top to bottom along the outside; the reverse
// order would turn the surface inside out. Each pair of neighbouring points makes one band of
// quads.
void MeshBuilder::AddLathe(const std::vector<Vector2>& profile, int segments, const Vector3& center) {
  segments = std::max(3, segments);
  const float step = 2 * math::kPi / static_cast<float>(segments);
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    const Vector2 top = profile[k], bottom = profile[k + 1];
    const Vector2 tangent = bottom - top;
    // A wall from (1,1) down to (1,-1) has tangent (0,-2) and gives (2,0), away from the axis. A
    // top cap from (0,1) to (1,1) has tangent (1,0) and gives (0,1), straight up.
    const Vector2 outwardProfile(-tangent.y, tangent.x);  // right-hand side going down
    for (int j = 0; j < segments; ++j) {
      const float a0 = step * static_cast<float>(j), a1 = step * static_cast<float>(j + 1);
      // The direction at the middle of the slice stands for the whole flat face.
      const float mid = (a0 + a1) * 0.5f;
      const Vector3 outward(outwardProfile.x * std::cos(mid), outwardProfile.y,
                            outwardProfile.x * std::sin(mid));
      AddQuad(center + Ring(top.x, top.y, a0), center + Ring(top.x, top.y, a1),
              center + Ring(bottom.x, bottom.y, a1), center + Ring(bottom.x, bottom.y, a0), outward);
    }
  }
}

void MeshBuilder::AddSphere(const Vector3& center, float radius, int segments, int rings) {
  rings = std::max(2, rings);
  std::vector<Vector2> profile;
  for (int i = 0; i <= rings; ++i) {
    const float theta = math::kPi * static_cast<float>(i) / static_cast<float>(rings);
    profile.push_back({radius * std::sin(theta), radius * std::cos(theta)});
  }
  // In floats sin(pi) is not quite zero. An exact 0 puts the pole's points together at any radius,
  // so AddQuad sees the collapsed edge and makes triangles.
  profile.front().x = 0;
  profile.back().x = 0;
  AddLathe(profile, segments, center);
}

void MeshBuilder::AddCylinder(const Vector3& center, float radius, float height, int segments, bool caps) {
  const float h = height * 0.5f;
  std::vector<Vector2> profile;
  // A cap is simply a profile point on the axis, which the lathe turns into a fan of triangles.
  if (caps) profile.push_back({0, h});
  profile.push_back({radius, h});
  profile.push_back({radius, -h});
  if (caps) profile.push_back({0, -h});
  AddLathe(profile, segments, center);
}

void MeshBuilder::AddCone(const Vector3& center, float radius, float height, int segments, bool base) {
  const float h = height * 0.5f;
  std::vector<Vector2> profile = {{0, h}, {radius, -h}};
  if (base) profile.push_back({0, -h});
  AddLathe(profile, segments, center);
}

void MeshBuilder::AddDisc(const Vector3& center, float radius, int segments) {
  // Running outwards from the axis makes the disc face up; it has no underside.
  AddLathe({{0, 0}, {radius, 0}}, segments, center);
}

// `height` includes both round ends. Height 2 with radius 0.5 leaves half = 0.5, so the top is at
// 0.5 + 0.5 = 1. A height below twice the radius gives a plain sphere.
void MeshBuilder::AddCapsule(const Vector3& center, float radius, float height, int segments, int rings) {
  rings = std::max(2, rings + rings % 2);  // an even count puts a ring on each equator
  const float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<Vector2> profile;
  for (int i = 0; i <= rings / 2; ++i) {
    const float theta = math::kPi * static_cast<float>(i) / static_cast<float>(rings);
    profile.push_back({radius * std::sin(theta), radius * std::cos(theta) + half});
  }
  // The equator is listed again, now shifted down by `half`; the band between the two copies is
  // the straight wall. When `half` is 0 that band has no area and is dropped by AddQuad.
  for (int i = rings / 2; i <= rings; ++i) {
    const float theta = math::kPi * static_cast<float>(i) / static_cast<float>(rings);
    profile.push_back({radius * std::sin(theta), radius * std::cos(theta) - half});
  }
  profile.front().x = 0;
  profile.back().x = 0;
  AddLathe(profile, segments, center);
}

// size.y is the extent along z, as the plane lies flat and faces up.
void MeshBuilder::AddPlane(const Vector3& center, const Vector2& size) {
  const float x = size.x * 0.5f, z = size.y * 0.5f;
  AddQuad(center + Vector3(-x, 0, -z), center + Vector3(-x, 0, z), center + Vector3(x, 0, z),
          center + Vector3(x, 0, -z), {0, 1, 0});
}

// `target` receives points after placement, not in the coordinates of the matrix in force, and
// returns where each should be at weight 100. Only the difference is stored.
void MeshBuilder::AddBlendShape(const std::string& name,
                                const std::function<Vector3(const Vector3&)>& target) {
  NamedShape shape{name, {}};
  shape.deltas.reserve(positions_.size());
  for (const Vector3& p : positions_) shape.deltas.push_back(target(p) - p);
  shapes_.push_back(std::move(shape));
}

// Vertices go in first because the mesh fits the other arrays to their count and checks indices
// against it. The builder's data is copied, so it can be extended and built again without touching
// earlier meshes.
std::shared_ptr<Mesh> MeshBuilder::Build(const std::string& name) const {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetName(name);
  mesh->SetVertices(positions_);
  mesh->SetNormals(normals_);
  mesh->SetUv(uv_);
  mesh->SetColors(colors_);
  mesh->SetTriangles(triangles_);
  for (const NamedShape& s : shapes_) {
    std::vector<Vector3> deltas = s.deltas;
    deltas.resize(positions_.size(), Vector3(0));  // vertices added after the shape stay put
    // No normal offsets are passed, so the mesh recomputes normals from its faces while such a
    // shape is active.
    mesh->AddBlendShape(s.name, std::move(deltas));
  }
  return mesh;
}

// Everything is centred on the origin. The box has edges of 1, the cylinder and capsule are 2
// high, and the quad faces -z.
std::shared_ptr<Mesh> CreatePrimitiveMesh(PrimitiveType type) {
  MeshBuilder b;
  const char* name = "box";
  switch (type) {
    case PrimitiveType::Box:
      b.AddBox(Vector3(0), Vector3(1));
      break;
    case PrimitiveType::Sphere:
      b.AddSphere(Vector3(0), 0.5f, 16, 10), name = "sphere";
      break;
    case PrimitiveType::Cylinder:
      b.AddCylinder(Vector3(0), 0.5f, 2.0f, 16), name = "cylinder";
      break;
    case PrimitiveType::Capsule:
      b.AddCapsule(Vector3(0), 0.5f, 2.0f, 16, 8), name = "capsule";
      break;
    case PrimitiveType::Plane:
      b.AddPlane(Vector3(0), Vector2(10, 10)), name = "plane";
      break;
    case PrimitiveType::Quad:
      b.AddQuad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
      name = "quad";
      break;
    case PrimitiveType::Disc:
      b.AddDisc(Vector3(0), 0.5f, 24), name = "disc";
      break;
    case PrimitiveType::Cone:
      b.AddCone(Vector3(0), 0.5f, 1.0f, 16), name = "cone";
      break;
  }
  return b.Build(name);
}

// Names match in any letter case, so "Cube" gives the box. Each match builds a new mesh, and an
// unknown name gives null.
std::shared_ptr<Mesh> CreateBuiltinMesh(const std::string& requested) {
  std::string name = requested;
  // Taking unsigned char matters: tolower is undefined for the negative values a plain char can
  // hold.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  static const std::pair<const char*, PrimitiveType> kPrimitives[] = {
      {"box", PrimitiveType::Box},         {"cube", PrimitiveType::Box},
      {"sphere", PrimitiveType::Sphere},   {"cylinder", PrimitiveType::Cylinder},
      {"capsule", PrimitiveType::Capsule}, {"plane", PrimitiveType::Plane},
      {"quad", PrimitiveType::Quad},       {"disc", PrimitiveType::Disc},
      {"cone", PrimitiveType::Cone}};
  for (const auto& [n, type] : kPrimitives) {
    if (name == n) return CreatePrimitiveMesh(type);
  }
  if (name == "dough") {
    // A ball of dough that rolls out into a thin round base ("Flatten") and grows wider ("Spread").
    MeshBuilder b;
    b.AddSphere(Vector3(0), 0.5f, 20, 12);
    // At weight 100 the rim point (0.5,0,0) moves to (1,0,0) and the top (0,0.5,0) sinks to
    // (0,0.06,0).
    b.AddBlendShape("Flatten", [](const Vector3& p) { return Vector3(p.x * 2.0f, p.y * 0.12f, p.z * 2.0f); });
    // Offsets add rather than multiply: with both shapes at 100 the rim reaches 0.5 + 0.5 + 0.15 =
    // 1.15, which is 2.3 times the radius and not 2 x 1.3 = 2.6.
    b.AddBlendShape("Spread", [](const Vector3& p) { return Vector3(p.x * 1.3f, p.y, p.z * 1.3f); });
    return b.Build("dough");
  }
  return nullptr;
}

}  // namespace engine
