// Built-in meshes, the mesh builder, blend shapes and the outline's smoothed normals (CPU only).
#include "platform/core/Asset.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// One row of the table below. For a closed mesh the outward direction is worked out for each
// triangle and faceing is not read; an open one has no inside, so it needs the direction spelled
// out.
struct PrimitiveCase {
  const char* name;
  Vector3 size;     // bounds, metres
  bool closed;      // every face points away from the centre
  Vector3 faceing;  // open meshes: the side every face shows
};

class MeshTest : public bctest::WorldFixture {};

TEST_F(MeshTest, BuiltInMeshesHaveTheirSizesAndFaceOutwards) {
  const PrimitiveCase cases[] = {
      {"box", {1, 1, 1}, true, {}},
      {"Cube", {1, 1, 1}, true, {}},
      {"sphere", {1, 1, 1}, true, {}},
      {"cylinder", {1, 2, 1}, true, {}},
      {"capsule", {1, 2, 1}, true, {}},
      {"cone", {1, 1, 1}, true, {}},
      {"plane", {10, 0, 10}, false, {0, 1, 0}},
      {"quad", {1, 1, 0}, false, {0, 0, -1}},
      {"disc", {1, 0, 1}, false, {0, 1, 0}},
  };
  for (const PrimitiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto mesh = AssetDatabase::Load<Mesh>(c.name, &error);
    ASSERT_TRUE(mesh) << error;
    // With no triangles the loop below would check nothing and the test would pass.
    ASSERT_GT(mesh->TriangleCount(), 0);
    const Bounds& b = mesh->GetBounds();
    // The facing check for closed meshes relies on this, as it takes the origin for the middle of
    // the shape.
    EXPECT_NEAR(glm::distance(b.center, Vector3(0)), 0, 1e-4f);
    // Round shapes are polygons, so their widths may fall short of the diameter by a little.
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(b.Size()[axis], c.size[axis], 0.03f) << "axis " << axis;
    const auto& v = mesh->Vertices();
    const auto& t = mesh->Triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
      // The cross product follows the order of the triangle's corners, so a reversed winding turns
      // n round.
      const Vector3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      const Vector3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
      // In a convex shape around the origin, the way to a triangle's centroid also leads outwards,
      // so an outward n gives a positive product. On top of the unit box n is (0, 1, 0) and the
      // centroid's y is 0.5, which gives 0.5.
      const float facing = c.closed ? glm::dot(n, centroid) : glm::dot(n, c.faceing);
      ASSERT_GT(facing, 0) << "triangle " << i / 3 << " faces inwards";
      // Flat shading: the stored normal is the face's.
      EXPECT_GT(glm::dot(glm::normalize(n), mesh->Normals()[t[i]]), 0.999f);
    }
  }
}

TEST_F(MeshTest, UnknownMeshNamesAreReportedNotMade) {
  std::string error;
  EXPECT_FALSE(AssetDatabase::Load<Mesh>("teapot", &error));
  EXPECT_NE(error.find("teapot"), std::string::npos);
  EXPECT_NE(error.find("sphere"), std::string::npos) << "the message lists the names that exist";
}

TEST_F(MeshTest, TheBuilderPlacesPartsAndKeepsThemFacingOutThroughMirrors) {
  MeshBuilder b;
  b.SetColor({1, 0, 0, 1});
  // A single negative scale reverses the winding of whatever is placed through it, so the builder
  // has to turn those triangles back to keep them facing out.
  b.PushMatrix(Vector3(2, 0, 0), math::Euler(0, 90, 0), Vector3(-1, 1, 1));  // mirrored in x
  b.AddBox(Vector3(0), Vector3(1, 2, 1));
  // Without the pop, the sphere would be moved and mirrored along with the box, and would not end
  // up around (0, 3, 0).
  b.PopMatrix();
  b.SetColor({0, 0, 1, 1});
  b.AddSphere(Vector3(0, 3, 0), 0.5f, 8, 6);
  auto mesh = b.Build("Prop");
  EXPECT_EQ(mesh->Name(), "Prop");
  const Bounds& bounds = mesh->GetBounds();
  // The sphere sets the left limit, 0 - 0.5, and the top, 3 + 0.5. The box sets the right one, 2 +
  // 0.5; its quarter turn changes nothing there, as it is as deep as it is wide.
  EXPECT_NEAR(bounds.Min().x, -0.5f, 1e-4f);
  EXPECT_NEAR(bounds.Max().x, 2.5f, 1e-4f);
  EXPECT_NEAR(bounds.Max().y, 3.5f, 1e-4f);
  const auto& v = mesh->Vertices();
  const auto& t = mesh->Triangles();
  for (size_t i = 0; i < t.size(); i += 3) {
    // The colour tells which part a triangle belongs to, red for the box and blue for the sphere,
    // so each is measured from its own centre.
    const Vector3 centre = mesh->Colors()[t[i]].r > 0.5f ? Vector3(2, 0, 0) : Vector3(0, 3, 0);
    const Vector3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    ASSERT_GT(glm::dot(n, (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f - centre), 0) << "triangle " << i / 3;
  }
  EXPECT_EQ(mesh->Colors().front().r, 1.0f);
  EXPECT_EQ(mesh->Colors().back().b, 1.0f);
}

TEST_F(MeshTest, BlendShapesMoveVerticesByTheirWeight) {
  auto dough = AssetDatabase::Load<Mesh>("dough");
  ASSERT_TRUE(dough);
  const int flatten = dough->GetBlendShapeIndex("Flatten");
  // A missing shape gives -1, which would turn into a huge index once cast to size_t below.
  ASSERT_GE(flatten, 0);
  EXPECT_EQ(dough->GetBlendShapeIndex("Missing"), -1);
  std::vector<float> weights(static_cast<size_t>(dough->BlendShapeCount()), 0);
  std::vector<Vector3> vertices, normals;
  // Returns the largest x, which is half the width of a mesh centred on the origin. It also leaves
  // its vertices and normals in the outer vectors for later checks.
  auto widthAt = [&](float w) {
    weights[static_cast<size_t>(flatten)] = w;
    dough->ApplyBlendShapes(weights, vertices, normals);
    float most = 0;
    for (const Vector3& p : vertices) most = std::max(most, p.x);
    return most;
  };
  EXPECT_NEAR(widthAt(0), 0.5f, 0.01f);
  // Weights run from 0 to 100 and act linearly: 0.5 + (1.0 - 0.5) * 50 / 100 = 0.75.
  EXPECT_NEAR(widthAt(50), 0.75f, 0.01f);
  EXPECT_NEAR(widthAt(100), 1.0f, 0.01f);
  // The rolled-out dough's top faces now point (almost) straight up.
  float up = 0;
  // Reads the normals left by the last widthAt call, so the call at full weight must stay last.
  for (const Vector3& n : normals) up = std::max(up, n.y);
  EXPECT_GT(up, 0.99f);

  // A shape needs one offset for each vertex; a single one is refused with -1 and a logged
  // message.
  EXPECT_EQ(dough->AddBlendShape("Broken", {Vector3(0)}), -1);
  EXPECT_TRUE(Logged("blend shape \"Broken\""));
}

TEST_F(MeshTest, OutlineNormalsJoinTheSplitCornersOfFlatFaces) {
  auto box = AssetDatabase::Load<Mesh>("box");
  const auto& outline = box->OutlineNormals();
  // The loop uses one index for both arrays, so their sizes must match first.
  ASSERT_EQ(outline.size(), box->Vertices().size());
  for (size_t i = 0; i < outline.size(); ++i) {
    // Every corner of a unit box pushes out along its diagonal, whichever face the vertex is on.
    EXPECT_NEAR(glm::distance(outline[i], glm::normalize(box->Vertices()[i])), 0, 1e-4f);
  }
}

}  // namespace
