// Builds meshes from parts in code: flat-shaded faces and boxes, spheres, cylinders, cones, discs
// and capsules placed by a matrix stack, each face in the current vertex colour, plus morph targets.
// Content uses it for its low-poly props; the built-in primitives are made with it too.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class MeshBuilder {
 public:
  MeshBuilder();

  // Colour of the vertices added from now on; the material colour multiplies it.
  MeshBuilder& SetColor(const Color& color);
  // Places the parts added from now on, inside the current placement; PopMatrix goes back.
  MeshBuilder& PushMatrix(const Matrix4& placement);
  MeshBuilder& PushMatrix(const Vector3& position, const Quaternion& rotation = Quaternion(1, 0, 0, 0),
                          const Vector3& scale = Vector3(1));
  MeshBuilder& PopMatrix();

  // --- faces (flat shaded: every face has its own vertices and one normal) -----------------------
  // `outward` tells which side is the front; the winding is fixed to match it.
  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& outward);
  // A planar four-cornered face, corners in order around it.
  void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
               const Vector3& outward);

  // --- shared (smooth) vertices ----------------------------------------------------------------------
  uint32_t AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv = Vector2(0));
  // Front-facing where (b - a) x (c - a) points out (after the placement).
  void AddIndexedTriangle(uint32_t a, uint32_t b, uint32_t c);

  // --- parts, centred on `center` ------------------------------------------------------------------
  void AddBox(const Vector3& center, const Vector3& size);
  void AddSphere(const Vector3& center, float radius, int segments = 16, int rings = 10);
  // Along y; `height` is the whole length.
  void AddCylinder(const Vector3& center, float radius, float height, int segments = 16, bool caps = true);
  // Base at center.y - height / 2, tip at center.y + height / 2.
  void AddCone(const Vector3& center, float radius, float height, int segments = 16, bool base = true);
  // A flat disc facing +y.
  void AddDisc(const Vector3& center, float radius, int segments = 24);
  // Along y; `height` includes the two half-sphere ends.
  void AddCapsule(const Vector3& center, float radius, float height, int segments = 16, int rings = 8);
  // A flat rectangle on the xz plane facing +y.
  void AddPlane(const Vector3& center, const Vector2& size);
  // Solid of revolution about y: `profile` is (radius, y) from top to bottom, its outside on the
  // right-hand side as it goes down (so a profile running outwards along the top faces up).
  void AddLathe(const std::vector<Vector2>& profile, int segments, const Vector3& center = Vector3(0));

  // A morph target over everything added so far: `target` maps each vertex position (as placed) to
  // where weight 100 moves it.
  void AddBlendShape(const std::string& name, const std::function<Vector3(const Vector3&)>& target);

  int VertexCount() const { return static_cast<int>(positions_.size()); }
  std::shared_ptr<Mesh> Build(const std::string& name = "") const;

 private:
  struct NamedShape {
    std::string name;
    std::vector<Vector3> deltas;
  };
  Vector3 Place(const Vector3& p) const;
  Vector3 PlaceNormal(const Vector3& n) const;
  void Emit(const Vector3& p, const Vector3& n, const Vector2& uv);

  std::vector<Matrix4> stack_;
  Color color_ = Color::White();
  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<uint32_t> triangles_;
  std::vector<NamedShape> shapes_;
};

// The built-in meshes: unit-sized like the usual engine primitives (box 1 m, sphere 1 m across,
// cylinder and capsule 2 m tall and 1 m across, plane 10 m square facing up, quad 1 m facing -z,
// disc 1 m across facing up, cone 1 m across and 1 m tall).
std::shared_ptr<Mesh> CreatePrimitiveMesh(PrimitiveType type);
// "box" (or "cube"), "sphere", "cylinder", "capsule", "plane", "quad", "disc", "cone" and "dough"
// (a ball with the blend shapes "Flatten" and "Spread"); letter case is ignored. Null when unknown.
std::shared_ptr<Mesh> CreateBuiltinMesh(const std::string& name);

}  // namespace engine
