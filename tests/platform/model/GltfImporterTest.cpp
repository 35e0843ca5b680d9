// Importing glTF: a small hand-written file (two bones, a skinned strip, a morph target, a clip)
// read as .gltf and .glb; a skinned vertex at a known pose; placement from scene files with
// overrides and shared meshes; and bad files refused with one line.
#include "platform/anim/Animator.h"
#include "platform/model/GltfImporter.h"
#include "platform/model/ModelAsset.h"
#include "platform/model/ModelTemplates.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneCatalog.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>

using namespace engine;
using Json = nlohmann::json;

namespace {

// Builds a small glTF model in memory, feeds it to the importer whole, altered or damaged, and
// checks the nodes, meshes, clips and errors that come back. TestFile holds the JSON document and
// its binary buffer; tests change these first and then call Gltf or Glb, which pack copies of them
// into bytes. Base64 serves the text form, where the buffer travels inside the JSON. Some tests
// pass the bytes straight to GltfImporter, others write them below the fixture's assets folder and
// load them as a model or through a scene. That folder is set on SceneCatalog for the length of
// each test.
std::string Base64(const std::vector<uint8_t>& bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Takes whole groups of three bytes and leaves i at the first byte left over: with 4 bytes it
  // runs once and stops at i = 3.
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    // The 24 bits come out as four 6-bit indices, highest first, with shifts of 18, 12, 6 and 0.
    for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
  }
  // One byte left gives two characters and "==", two bytes give three characters and "=", so the
  // output length is a multiple of 4.
  if (i < bytes.size()) {
    uint32_t v = bytes[i] << 16;
    if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? k[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// The test file: a root with two bones and a skinned strip 1 m wide and 2 m tall (bottom half on
// Bone0, top half on Bone1, which sits 1 m up), a second mesh with one morph target "Flat", and a
// clip "Bend" turning Bone1 90 degrees about z over 1 s.
struct TestFile {
  // Has no "buffers" entry of its own: Gltf and Glb each add one that suits their form. A test
  // that wants a different entry has to set it and dump the document itself.
  Json doc;
  std::vector<uint8_t> bin;

  // Pads to a multiple of 4 before appending, so that each block starts aligned for floats
  // whatever the size of the one before. The returned offset is taken after the padding: with 5
  // bytes already in bin, the new data starts at 8.
  size_t Add(const void* data, size_t bytes) {
    while (bin.size() % 4) bin.push_back(0);
    const size_t at = bin.size();
    const auto* p = static_cast<const uint8_t*>(data);
    bin.insert(bin.end(), p, p + bytes);
    return at;
  }
  // Appends the data and describes it with a buffer view. The result is the view's index, which is
  // how accessors and images refer to it.
  int View(const void* data, size_t bytes) {
    const size_t at = Add(data, bytes);
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", at}, {"byteLength", bytes}});
    return static_cast<int>(doc["bufferViews"].size()) - 1;
  }
  // Here count is the number of elements, not of floats: 12 floats of type VEC3 are 4 elements.
  // Nothing compares the two, so the caller must keep them in step.
  int Accessor(const std::vector<float>& v, const char* type, size_t count) {
    const int view = View(v.data(), v.size() * 4);
    doc["accessors"].push_back({{"bufferView", view}, {"componentType", 5126}, {"count", count}, {"type", type}});
    return static_cast<int>(doc["accessors"].size()) - 1;
  }
  int Indices(const std::vector<uint16_t>& v) {
    const int view = View(v.data(), v.size() * 2);
    doc["accessors"].push_back({{"bufferView", view}, {"componentType", 5123}, {"count", v.size()}, {"type", "SCALAR"}});
    return static_cast<int>(doc["accessors"].size()) - 1;
  }

  // Node, accessor and mesh numbers follow from the order of the calls and lists below, and tests
  // use them directly, such as nodes[2] for Bone1 or accessors[0] for the positions. Add new
  // entries at the end, or those tests will change the wrong thing.
  TestFile() {
    // In nlohmann's brace lists, a list made up of pairs that start with a string becomes an
    // object; one more pair of braces around it makes an array holding that object.
    doc = {{"asset", {{"version", "2.0"}}}, {"scene", 0}, {"scenes", {{{"nodes", {0}}}}}};
    doc["bufferViews"] = Json::array();
    doc["accessors"] = Json::array();
    // Corners 0 and 1 are the bottom edge at y = 0, corners 2 and 3 the top edge at y = 2.
    const int pos = Accessor({0, 0, 0, 1, 0, 0, 0, 2, 0, 1, 2, 0}, "VEC3", 4);
    const int nrm = Accessor({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3", 4);
    // Four joint slots per vertex. The values are positions in the skin's joint list {1, 2}, not
    // node numbers, so 0 means Bone0 (node 1) and 1 means Bone1 (node 2).
    const uint8_t joints[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const int jv = View(joints, sizeof joints);
    // Written by hand because Accessor stores floats and these are single bytes.
    doc["accessors"].push_back({{"bufferView", jv}, {"componentType", 5121}, {"count", 4}, {"type", "VEC4"}});
    const int jnt = static_cast<int>(doc["accessors"].size()) - 1;
    // Only the first joint slot of each vertex has weight, so a vertex follows exactly one bone
    // and its posed place can be worked out by hand.
    const int wgt = Accessor({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4", 4);
    const int idx = Indices({0, 1, 2, 1, 3, 2});
    // Inverse bind matrices (column-major): identity, and a translation of -1 in y.
    const int ibm = Accessor({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,  //
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},
                             "MAT4", 2);
    // Offsets to add to the positions, not new positions: at full weight the top edge goes from y
    // = 2 to y = 0 and the bottom edge stays.
    const int dpos = Accessor({0, 0, 0, 0, 0, 0, 0, -2, 0, 0, -2, 0}, "VEC3", 4);
    const int times = Accessor({0, 1}, "SCALAR", 2);
    // A turn of 90 degrees has a half angle of 45, whose sine and cosine are both sqrt(0.5). glTF
    // stores quaternions as x, y, z, w, so the first key (0, 0, 0, 1) is no turn.
    const float s = std::sqrt(0.5f);
    const int rots = Accessor({0, 0, 0, 1, 0, 0, s, s}, "VEC4", 2);
    // Children are given by position in this list: Root is 0, Bone0 1, Bone1 2, Strip 3 and Disc
    // 4.
    doc["nodes"] = {
        {{"name", "Root"}, {"children", {1, 3, 4}}},
        {{"name", "Bone0"}, {"children", {2}}},
        {{"name", "Bone1"}, {"translation", {0, 1, 0}}},
        {{"name", "Strip"}, {"mesh", 0}, {"skin", 0}},
        {{"name", "Disc"}, {"mesh", 1}, {"translation", {3, 0, 0}}},
    };
    doc["skins"] = {{{"joints", {1, 2}}, {"inverseBindMatrices", ibm}}};
    doc["materials"] = {{{"name", "Red"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}}};
    // Both meshes share the position and index accessors. Only the strip has joints and weights,
    // and only the disc has a morph target, so each feature can be checked without the other.
    doc["meshes"] = {
        {{"name", "StripMesh"},
         {"primitives",
          {{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"JOINTS_0", jnt}, {"WEIGHTS_0", wgt}}},
            {"indices", idx},
            {"material", 0}}}}},
        {{"name", "DiscMesh"},
         {"extras", {{"targetNames", {"Flat"}}}},
         {"primitives", {{{"attributes", {{"POSITION", pos}}}, {"indices", idx}, {"targets", {{{"POSITION", dpos}}}}}}}},
    };
    Json sampler = {{"input", times}, {"output", rots}, {"interpolation", "LINEAR"}};
    Json channel = {{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}};
    // Json::array makes the one-element lists explicit, since bare braces around a single Json
    // value can be taken as a copy of that value.
    Json clip = {{"name", "Bend"}, {"samplers", Json::array({sampler})}, {"channels", Json::array({channel})}};
    doc["animations"] = Json::array({clip});
  }

  // Replaces any "buffers" entry in its copy of the document, so the result needs no second file.
  std::vector<uint8_t> Gltf() const {
    Json d = doc;
    d["buffers"] = {{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bin)}}};
    const std::string text = d.dump();
    return {text.begin(), text.end()};
  }
  // The binary form is a 12-byte header followed by a JSON chunk and a buffer chunk, each with 8
  // bytes of its own header. Both chunks are padded to a multiple of 4, the JSON with spaces
  // because a parser skips them.
  std::vector<uint8_t> Glb() const {
    Json d = doc;
    // A buffer without a uri means the binary chunk. The length is the one before padding, so the
    // chunk itself may be up to 3 bytes longer.
    d["buffers"] = {{{"byteLength", bin.size()}}};
    std::string json = d.dump();
    while (json.size() % 4) json += ' ';
    std::vector<uint8_t> b = bin;
    while (b.size() % 4) b.push_back(0);
    std::vector<uint8_t> out;
    // Writes the lowest byte first whatever the host's byte order, as the format requires.
    auto u32 = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    u32(2);
    u32(static_cast<uint32_t>(12 + 8 + json.size() + 8 + b.size()));
    u32(static_cast<uint32_t>(json.size()));
    u32(0x4E4F534A);
    out.insert(out.end(), json.begin(), json.end());
    u32(static_cast<uint32_t>(b.size()));
    u32(0x004E4942);
    out.insert(out.end(), b.begin(), b.end());
    return out;
  }
};

class GltfImporterTest : public bctest::WorldFixture {
 protected:
  // Makes the folders up front, because opening a file for writing does not create the folder it
  // goes in.
  GltfImporterTest() {
    root_ = std::filesystem::path(dataDir()) / "assets";
    std::filesystem::create_directories(root_ / "models");
    std::filesystem::create_directories(root_ / "scenes");
    SceneCatalog::SetAssetsRoot(root_);
  }
  // The assets root is set through a static call and would otherwise outlast the test and its
  // folder.
  ~GltfImporterTest() override { SceneCatalog::SetAssetsRoot({}); }
  // The name is relative to the assets root and its folder must exist. Binary mode keeps bytes
  // that look like line ends unchanged.
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(root_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path root_;
};

TEST_F(GltfImporterTest, TextAndBinaryFilesImportTheSameModel) {
  TestFile f;
  for (const auto& bytes : {f.Gltf(), f.Glb()}) {
    std::string error;
    // No folder is needed here: both forms carry their buffer within the bytes.
    auto model = GltfImporter::Import(bytes, "test", {}, &error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->nodes.size(), 5u);
    EXPECT_EQ(model->nodes[2].name, "Bone1");
    EXPECT_EQ(model->nodes[2].parent, 1);
    // The engine is left-handed: x is mirrored; y stays.
    EXPECT_NEAR(model->nodes[4].position.x, -3, 1e-6f);
    ASSERT_EQ(model->meshes.size(), 2u);
    const Mesh& strip = *model->meshes[0].primitives[0].mesh;
    EXPECT_EQ(strip.VertexCount(), 4);
    EXPECT_EQ(strip.TriangleCount(), 2);
    EXPECT_TRUE(strip.IsSkinned());
    EXPECT_NEAR(strip.Vertices()[1].x, -1, 1e-6f);
    // The normal (0, 0, 1) still faces the way the mirrored triangles face.
    const auto& v = strip.Vertices();
    const auto& t = strip.Triangles();
    // Mirroring x alone would turn the triangles over: (-1, 0, 0) x (0, 2, 0) points to -z,
    // against the normal. The product is positive only if the importer also reverses the index
    // order.
    const Vector3 face = glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
    EXPECT_GT(glm::dot(face, strip.Normals()[t[0]]), 0);
    EXPECT_EQ(model->meshes[1].targetNames, std::vector<std::string>{"Flat"});
    EXPECT_EQ(model->meshes[1].primitives[0].mesh->GetBlendShapeIndex("Flat"), 0);
    ASSERT_EQ(model->clips.size(), 1u);
    EXPECT_EQ(model->clips[0]->Name(), "Bend");
    EXPECT_FLOAT_EQ(model->clips[0]->length, 1);
    // Red in linear light is red on screen; the material keeps the file's name.
    ASSERT_TRUE(model->meshes[0].primitives[0].material);
    EXPECT_NEAR(model->meshes[0].primitives[0].material->GetColor().r, 1, 1e-5f);
    const std::string text = model->Describe();
    for (const char* part : {"Bone1", "StripMesh", "morph targets: Flat", "2 joints", "Bend: 1.000 s"})
      EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
  }
}

// Each vertex hangs on one bone, so turning Bone1 must move the top edge only. Vertex 2, straight
// above the bone at (0, 2, 0), swings to (-1, 1, 0) and becomes the highest point, which is where
// the limit of 1 m on the bounds comes from.
TEST_F(GltfImporterTest, ASkinnedVertexAtAKnownPoseLandsWhereTheBonesPutIt) {
  TestFile f;
  Write("models/Strip.glb", f.Glb());
  std::string error;
  GameObject* g = ModelTemplates::Instantiate("models/Strip.glb", error);
  ASSERT_TRUE(g) << error;
  // Paths start below the instantiated object, so the file's own root node is part of them.
  auto* strip = g->GetTransform().Find("Root/Strip")->GetGameObject().GetComponent<SkinnedMeshRenderer>();
  ASSERT_TRUE(strip && strip->IsSkinned());
  Transform* bone1 = g->GetTransform().Find("Root/Bone0/Bone1");
  // Bone1 turned 90 degrees about z: the top corner (engine (-1, 2, 0), 1 m above the bone at
  // (0, 1, 0)) swings to (-1, 0, 0) ... relative (-1, 1) turned by 90 degrees is (-1, -1).
  bone1->SetLocalRotation(math::AngleAxis(90, {0, 0, 1}));
  std::vector<Vector3> vertices, normals;
  strip->BakePose(vertices, normals);
  ASSERT_EQ(vertices.size(), 4u);
  EXPECT_NEAR(glm::distance(vertices[3], Vector3(-1, 0, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(vertices[1], Vector3(-1, 0, 0)), 0, 1e-5f) << "the bottom corner stays on Bone0";
  // The bounds follow the pose: nothing is above 1 m now.
  EXPECT_LT(strip->WorldBounds().Max().y, 1.001f);
  // Moving the whole model moves the posed mesh with it (the palette is seen from the renderer).
  g->GetTransform().SetPosition({0, 0, 5});
  // Baked vertices are in the renderer's own space, so they come out as before; the move shows in
  // the world bounds alone.
  strip->BakePose(vertices, normals);
  EXPECT_NEAR(glm::distance(vertices[3], Vector3(-1, 0, 0)), 0, 1e-5f);
  EXPECT_NEAR(strip->WorldBounds().center.z, 5, 1e-4f);
}

TEST_F(GltfImporterTest, ScenesPlaceModelsWithOverridesAndCopiesShareTheirMeshes) {
  TestFile f;
  Write("models/Strip.glb", f.Glb());
  auto result = LoadSceneJson(R"({"scene": "Test", "objects": [
      {"model": "models/Strip.glb", "name": "A", "transform": {"position": [1, 0, 0]},
       "overrides": [{"path": "Root/Disc", "type": "SkinnedMeshRenderer", "blendShapeWeights": [50]}]},
      {"model": "models/Strip.glb", "name": "B"}]})");
  GameObject* a = FindPath("A");
  GameObject* b = FindPath("B");
  ASSERT_TRUE(a && b);
  auto* discA = FindPath("A/Root/Disc")->GetComponent<SkinnedMeshRenderer>();
  auto* discB = FindPath("B/Root/Disc")->GetComponent<SkinnedMeshRenderer>();
  ASSERT_TRUE(discA && discB);
  EXPECT_EQ(discA->sharedMesh, discB->sharedMesh) << "one mesh for every copy";
  // Weights run to 100 and belong to the renderer, not to the shared mesh. At 50 vertex 2 sits at
  // 2 - 0.5 * 2 = 1.
  EXPECT_FLOAT_EQ(discA->GetBlendShapeWeight("Flat"), 50);
  EXPECT_FLOAT_EQ(discB->GetBlendShapeWeight("Flat"), 0);
  // Half way to "Flat": the top vertices come down by 1 m.
  EXPECT_NEAR(discA->SourceMesh()->Vertices()[2].y, 1, 1e-5f);
  // Each copy's skin points at its own bones.
  auto* stripA = FindPath("A/Root/Strip")->GetComponent<SkinnedMeshRenderer>();
  // Compares addresses: a skin still tied to another copy's bones would bend when that copy moves.
  EXPECT_EQ(stripA->bones[1].Get(), &FindPath("A/Root/Bone0/Bone1")->GetTransform());
  EXPECT_TRUE(a->GetComponent<Animator>()) << "models with clips carry an animator";
}

TEST_F(GltfImporterTest, TheModelsClipsPlayThroughItsAnimator) {
  TestFile f;
  Write("models/Strip.glb", f.Glb());
  std::filesystem::create_directories(root_ / "controllers");
  // The temporary stream closes at the end of the statement, so the controller is fully on disk
  // before the scene asks for it.
  std::ofstream(root_ / "controllers/Bend.controller")
      << R"({"layers": [{"name": "Base", "states": [{"name": "Bend", "motion": "Bend"}]}]})";
  // An override without a path applies to the model's top object, where the animator sits.
  LoadSceneJson(R"({"scene": "Test", "objects": [
      {"model": "models/Strip.glb", "name": "A", "components": [], "overrides": [
        {"type": "Animator", "controller": "Bend"}]}]})");
  Step(30);  // half of the 1 s clip
  Transform* bone1 = &FindPath("A/Root/Bone0/Bone1")->GetTransform();
  // Half of the 90-degree turn. One frame is worth 1.5 degrees, so the tolerance of 1 does not let
  // the clip run a frame early or late. Quaternion takes w first, so (1, 0, 0, 0) is no turn.
  EXPECT_NEAR(math::Angle(bone1->LocalRotation(), Quaternion(1, 0, 0, 0)), 45, 1.0f);
}

TEST_F(GltfImporterTest, PicturesEventsAndSideFilesComeIn) {
  TestFile f;
  // A 2x2 picture in the binary chunk, used as the strip's base colour.
  Texture picture(2, 2);
  picture.SetPixel(0, 0, 255, 0, 0, 255);
  picture.SetPixel(1, 1, 0, 0, 255, 255);
  const std::vector<uint8_t> png = ImageCodec::EncodeToPng(picture);
  // An image points at a buffer view directly and needs no accessor. This has to come before Glb,
  // which packs bin as it stands.
  const int view = f.View(png.data(), png.size());
  f.doc["images"] = {{{"name", "Checker"}, {"bufferView", view}, {"mimeType", "image/png"}}};
  f.doc["textures"] = {{{"source", 0}}};
  f.doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
  f.doc["materials"][0]["alphaMode"] = "BLEND";
  // An event in the clip's extras, and one more from the side file.
  f.doc["animations"][0]["extras"] = {{"events", {{{"time", 0.5}, {"function", "Creak"}, {"string", "loud"}}}}};
  Write("models/Strip.glb", f.Glb());
  std::ofstream(root_ / "models/Strip.anim.json")
      << R"({"events": {"Bend": [{"time": 0.25, "function": "Click"}]}, "loop": {"Bend": false},
            "humanoid": {"Hips": "Bone0"}})";
  std::string error;
  // ImportFile rather than Import, because the side file is found from the model's path.
  auto model = GltfImporter::ImportFile(root_ / "models/Strip.glb", "models/Strip.glb", &error);
  ASSERT_TRUE(model) << error;
  const auto& material = model->meshes[0].primitives[0].material;
  ASSERT_TRUE(material && material->MainTexture());
  EXPECT_EQ(material->MainTexture()->Width(), 2);
  EXPECT_EQ(material->Mode(), MaterialMode::Transparent);
  const auto& events = model->clips[0]->Events();
  // Events from both sources are kept and ordered by time: the side file's Click at 0.25 comes
  // before the model's own Creak at 0.5.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].functionName, "Click");
  EXPECT_EQ(events[1].functionName, "Creak");
  EXPECT_EQ(events[1].stringParameter, "loud");
  EXPECT_FALSE(model->clips[0]->loop);
  ASSERT_EQ(model->humanoid.size(), 1u);
  EXPECT_EQ(model->humanoid[0].second, "Bone0");
}

// Models made by the same scripts carry the same detail picture: it is decoded once and shared, and
// a repeating sampler that minifies through mip levels asks for them.
TEST_F(GltfImporterTest, TheSamePictureInTwoModelsIsOneTextureWithMipLevels) {
  // Only the red value and the minifying filter vary, so equal arguments give files with the same
  // picture bytes.
  auto withPicture = [](uint8_t red, int minFilter) {
    TestFile f;
    Texture picture(2, 2);
    picture.SetPixel(0, 0, red, 10, 20, 255);
    const std::vector<uint8_t> png = ImageCodec::EncodeToPng(picture);
    const int view = f.View(png.data(), png.size());
    f.doc["images"] = {{{"name", "Grain"}, {"bufferView", view}, {"mimeType", "image/png"}}};
    f.doc["samplers"] = {{{"magFilter", 9729}, {"minFilter", minFilter}, {"wrapS", 10497}, {"wrapT", 10497}}};
    f.doc["textures"] = {{{"source", 0}, {"sampler", 0}}};
    f.doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
    return f.Glb();
  };
  Write("models/A.glb", withPicture(200, 9987));
  Write("models/B.glb", withPicture(200, 9987));
  Write("models/C.glb", withPicture(90, 9729));
  std::string error;
  auto texture = [&](const char* file) {
    auto model = GltfImporter::ImportFile(root_ / file, file, &error);
    // EXPECT and not ASSERT, since ASSERT returns without a value and this lambda returns a
    // texture. A failed import gives null, which the ASSERT below catches.
    EXPECT_TRUE(model) << error;
    return model ? model->meshes[0].primitives[0].material->MainTexture() : nullptr;
  };
  auto a = texture("models/A.glb"), b = texture("models/B.glb"), c = texture("models/C.glb");
  ASSERT_TRUE(a && b && c);
  // Compares the objects, not their pixels: two equal but separate textures would fail.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_TRUE(a->mipmaps);
  EXPECT_FALSE(a->clampEdges);
  EXPECT_FALSE(c->mipmaps);  // plain linear minifying: no mip levels
  EXPECT_EQ(c->Pixels()[0], 90);
}

// One damaged input: a name for the failure trace, the bytes, and a piece of text that the error
// must contain.
struct BadFile {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* says;
};

// Each case spoils one thing in an otherwise good file. The loop at the end then asks the same of
// them all: no model, and an error of one line that starts with the file's name.
TEST_F(GltfImporterTest, BadFilesAreRefusedWithOneLineAndNoCrash) {
  TestFile f;
  std::vector<BadFile> cases;
  {
    auto glb = f.Glb();
    // The header still declares the full length, so the size it gives no longer matches the bytes.
    glb.resize(glb.size() / 2);
    cases.push_back({"truncated", glb, ""});
  }
  {
    auto glb = f.Glb();
    glb[3] = 'X';
    cases.push_back({"wrong magic", glb, "not a glTF file"});
  }
  {
    TestFile g;
    // Dumped by hand because Gltf would replace this entry with the embedded buffer.
    g.doc["buffers"] = {{{"byteLength", g.bin.size()}, {"uri", "missing.bin"}}};
    const std::string text = g.doc.dump();
    cases.push_back({"missing buffer", {text.begin(), text.end()}, ""});
  }
  {
    TestFile g;
    // The view behind this accessor holds 48 bytes. The count has to be checked against it before
    // memory is set aside for a billion elements.
    g.doc["accessors"][0]["count"] = 1000000000;
    cases.push_back({"a billion declared elements", g.Glb(), "1000000000 elements"});
  }
  {
    TestFile g;
    g.doc["bufferViews"][0]["byteLength"] = 1u << 30;
    cases.push_back({"a view past its buffer", g.Glb(), "past the end"});
  }
  {
    TestFile g;
    // The document has nine accessors, numbered 0 to 8.
    g.doc["meshes"][0]["primitives"][0]["indices"] = 77;
    cases.push_back({"a missing accessor", g.Glb(), "indices"});
  }
  {
    TestFile g;
    // Node 2 is already a child of node 1, so the walk would go 1, 2, 1 and never end.
    g.doc["nodes"][2]["children"] = {1};
    cases.push_back({"a cycle of nodes", g.Glb(), ""});
  }
  {
    TestFile g;
    // A chain of 300 nodes, each the only child of the one before.
    for (int i = 0; i < 300; ++i) g.doc["nodes"].push_back({{"name", "Link"}, {"children", {i + 6}}});
    // The links take indices 5 to 304, each naming the next, so the last one names 305, which is
    // this node. With Root on top the chain is 302 levels deep.
    g.doc["nodes"].push_back({{"name", "End"}});
    g.doc["nodes"][0]["children"].push_back(5);
    cases.push_back({"nodes nested too deep", g.Glb(), "deeper than 256"});
  }
  cases.push_back({"empty", {}, "empty"});
  cases.push_back({"not json", {'{', 'x'}, ""});
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(GltfImporter::Import(c.bytes, "models/Bad.glb", root_, &error));
    // rfind with position 0 can match only at the very start, which makes it a test for a prefix.
    EXPECT_EQ(error.rfind("models/Bad.glb: ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST_F(GltfImporterTest, ABadModelInASceneIsOneLineAndTheRestLoads) {
  Write("models/Bad.glb", {'n', 'o', 'p', 'e'});
  auto result = LoadSceneJson(R"({"scene": "Test", "objects": [
      {"model": "models/Bad.glb", "name": "Broken"},
      {"model": "models/Bad.glb", "name": "Broken too"},
      {"name": "Fine"}]})",
                              false);
  EXPECT_TRUE(FindPath("Fine"));
  EXPECT_FALSE(FindPath("Broken"));
  // The two placements each log their line, although the second does not read the file again.
  EXPECT_EQ(LogCount("models/Bad.glb: not a glTF file"), 2) << "one line per placement, read once";
}

TEST_F(GltfImporterTest, AGltfReadsExternalFilesOnlyFromItsOwnFolder) {
  TestFile f;
  {
    // The inner block closes the stream, so the buffer is on disk before an import looks for it.
    std::ofstream out(root_ / "models/strip.bin", std::ios::binary);
    out.write(reinterpret_cast<const char*>(f.bin.data()), static_cast<std::streamsize>(f.bin.size()));
  }
  Json inside = f.doc;
  inside["buffers"] = {{{"byteLength", f.bin.size()}, {"uri", "strip.bin"}}};
  {
    std::ofstream(root_ / "models/Inside.gltf") << inside.dump();
  }
  std::string error;
  EXPECT_TRUE(GltfImporter::ImportFile(root_ / "models/Inside.gltf", "models/Inside.gltf", &error)) << error;
  Json outside = f.doc;
  // From models/sub this leads to models/strip.bin, which exists. The import must therefore fail
  // because the path leaves the folder, not because the file is absent.
  outside["buffers"] = {{{"byteLength", f.bin.size()}, {"uri", "../strip.bin"}}};
  std::filesystem::create_directories(root_ / "models/sub");
  {
    std::ofstream(root_ / "models/sub/Outside.gltf") << outside.dump();
  }
  EXPECT_FALSE(GltfImporter::ImportFile(root_ / "models/sub/Outside.gltf", "models/sub/Outside.gltf", &error));
}

}  // namespace
